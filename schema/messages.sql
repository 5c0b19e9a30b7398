-- The message database: one text per message ID, looked up by the program
-- with "Select * From Msg Where MsgID = ?". It is a database file of its own
-- (SQLite), placed beside the program under the name the parameter file gives
-- (QMMSG.MDB by default). "%%1" to "%%3" in a text are filled by the caller;
-- none of the texts below takes values. An ID without a row shows as itself.
CREATE TABLE Msg (
  MsgID      varchar(30) NOT NULL PRIMARY KEY,
  MsgText    varchar(255)
);

INSERT INTO Msg (MsgID, MsgText) VALUES
-- start-up and rights
  ('ProgStopRun',         '程式停止執行。'),
  ('Connect_QMMENU_Fail', '無法連線到主選單資料庫。'),
  ('ErrorNoUserRec',      '找不到這位使用者的資料。'),
  ('ErrorNoRunRight',     '您沒有執行這個程式的權限。'),
-- window modes
  ('INITMODE',            '初始模式'),
  ('BROWSEMODE',          '瀏覽模式'),
  ('ADDNEWMODE',          '新增模式'),
  ('UPDATEMODE',          '修改模式'),
  ('PRINTCFGMODE',        '列印欄位設定'),
-- saving, deleting and moving through the list
  ('ADDED',               '資料已新增。'),
  ('UPDATED',             '資料已修改。'),
  ('ErrorIO',             '資料存檔失敗，請檢查後再試一次。'),
  ('ConfirmDelete',       '確定要刪除這筆資料嗎？'),
  ('NoDataToDelete',      '沒有可以刪除的資料。'),
  ('ErrorDelRec',         '資料刪除失敗。'),
  ('RecBOF',              '已經是第一筆資料了。'),
  ('RecEOF',              '已經是最後一筆資料了。'),
-- printing and grids
  ('PrintOK',             '列印完成。'),
  ('ErrorPrint',          '列印失敗。'),
  ('CanNotEditThisCol',   '這一欄不能修改。');
