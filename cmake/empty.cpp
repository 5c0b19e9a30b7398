// placeholder for a folder that holds no source yet
