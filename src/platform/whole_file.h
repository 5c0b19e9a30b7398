#pragma once
// Files replaced whole. The new contents go to a temporary file beside the
// target, named "<target's name>.bvrtmp-" and six letters or digits, which is
// renamed over the target once complete: a reader, or a crash, finds the old
// file or the new one. The writer holds an exclusive lock (flock(2)) on its
// temporary until the rename, and before it writes it removes the
// temporaries of the same target that nobody holds, which a killed writer
// left behind. Other names in the folder are never touched.

#include <QByteArray>
#include <QString>

namespace sys {

struct WholeFileOptions {
  // Permissions of a new file, less the umask; a file replaced keeps its own.
  int newFileMode = 0666;
  // The file and its rename synced to the disk before the write counts as done.
  bool durable = false;
};

// False, with the reason in *why, when path cannot be replaced whole; the
// old file is then as it was.
bool WriteWholeFile(const QString& path, const QByteArray& bytes, QString* why,
                    const WholeFileOptions& options = {});

// Whether name is one of WriteWholeFile's temporaries of the file targetName
// (both without folder).
bool IsWholeFileTemporary(const QString& targetName, const QString& name);

}  // namespace sys
