-- The small fixture every database test starts from (loaded after tables.sql,
-- with either variant of the material table). Tests change what they need;
-- keep this file small and keep what is listed here, later tests rely on it.
--
-- Corp      A01 (company, store code '001'), A01001 總店 (DeptNo '001',
--           StockNo 1), A01002 分店 (DeptNo '002', StockNo 2).
-- Supp      S01 大華食品行, TaxRate 0.05, MiscInfo '50000' (amount limit);
--           S02 新鮮蔬果行, TaxRate 0, no limit.
-- VUR       M001 高麗菜   unit 斤, buy price 25, stock-in, 應稅
--           M002 雞蛋     unit 箱, pack unit 件 of MinBuy 2, buy price 700, price
--                         limits 500..900, quantity limits 1..100, 應稅
--           M003 舊醬料   unit 瓶, stopped (VURFlag 'S')
--           M004 白米     unit 包, not stock-in (VURFlag 'N'), 免稅
--           (no row for the tax-line code TAX)
-- xxCode    SlipType '1' 進貨; PaidMode '01' 月結; LTYPE '01' 蔬菜, '05' 乾貨;
--           SUNIT 斤, 箱, 件, 瓶, 包; VURTAX 應稅, 免稅.
-- xxPARAM   one row per work parameter the program reads, each with the
--           reader's default ('' where the reader has no default, so the row
--           behaves as a missing one): FixedPrice, VURLOCK ... 'N'.
-- QM_User   u1 (group STAFF); QM_Right STAFF / BVR640 with every flag 'Y'.
-- UserRight (u1, 'A01').
-- SUPP_PO   one quotation: S01, M002, company A01, 2026/01/01..2026/12/31,
--           price 680, BestBuy 'Y'.
-- SIN_PO    one open order line: 2026/03/02, A01001, S01, M001, price 25,
--           quantity 30, Remark ''.
-- No receiving documents, counters, history or audit rows.

INSERT INTO Corp (CompNo, CompName, CompSName, DeptNo, StockNo, Remark) VALUES
  ('A01',    '測試公司',      '測試', '',    0, '001'),
  ('A01001', '測試公司 總店', '總店', '001', 1, ''),
  ('A01002', '測試公司 分店', '分店', '002', 2, '');

INSERT INTO Supp (SuppNo, SuppName, SuppSName, TaxRate, MiscInfo) VALUES
  ('S01', '大華食品行', '大華', 0.05, '50000'),
  ('S02', '新鮮蔬果行', '新鮮', 0,    '');

INSERT INTO VUR (VURNo, VURNo_S, LTYPE, VURName, VURDscp, Unit, BuyPrice, VURFlag, UUnit, DUnit, UQty, PurPriceB, PurPriceE, PurQtyB, PurQtyE, FileDate) VALUES
  ('M001', 'S01-001', '01', '高麗菜', '',          '斤', 25,  'Y', '斤', '',   1, 0,   0,   0, 0,   '2026/01/01 00:00:00'),
  ('M002', 'S01-002', '05', '雞蛋',   '每箱15台斤', '箱', 700, 'Y', '箱', '件', 1, 500, 900, 1, 100, '2026/01/01 00:00:00'),
  ('M003', '',        '05', '舊醬料', '',          '瓶', 80,  'S', '瓶', '',   1, 0,   0,   0, 0,   '2026/01/01 00:00:00'),
  ('M004', '',        '05', '白米',   '每包30公斤', '包', 1150, 'N', '包', '',  1, 0,   0,   0, 0,   '2026/01/01 00:00:00');

@VUR_ADDED@ UPDATE VUR SET InTax = '應稅', MinBuy = 0, StoreID = '';
@VUR_ADDED@ UPDATE VUR SET MinBuy = 2 WHERE VURNo = 'M002';
@VUR_ADDED@ UPDATE VUR SET InTax = '免稅' WHERE VURNo = 'M004';

INSERT INTO xxCode (CodeType, Code, Dscp) VALUES
  ('SlipType', '1',  '進貨'),
  ('PaidMode', '01', '月結'),
  ('LTYPE',    '01', '蔬菜'),
  ('LTYPE',    '05', '乾貨'),
  ('SUNIT',    '斤', '台斤'),
  ('SUNIT',    '箱', '箱'),
  ('SUNIT',    '件', '件'),
  ('SUNIT',    '瓶', '瓶'),
  ('SUNIT',    '包', '包'),
  ('VURTAX',   '應稅', '應稅'),
  ('VURTAX',   '免稅', '免稅');

INSERT INTO xxPARAM (ParamID, ParamValue) VALUES
  ('CUSTAPP',       ''),
  ('FixedPrice',    'N'),
  ('VURLOCK',       'N'),
  ('NoUpdatePrice', 'N'),
  ('PriceWarning',  'N'),
  ('NOBuyPrice',    'N'),
  ('POSMode',       'N'),
  ('CalAmtMode',    ''),
  ('CLOSEDATE',     ''),
  ('SIN_DeadLine',  ''),
  ('mvUseSPO',      'N'),
  ('StockTrans',    ''),
  ('FontName',      ''),
  ('UseSOut',       'N'),
  ('UseRcvWork',    'N'),
  ('SinBySubDept',  'N'),
  ('HeadOffice',    'N'),
  ('SinAmtLT',      'N'),
  ('ReportHeader',  ''),
  ('SlipRemark',    ''),
  ('SinRemark1',    ''),
  ('SinRemark2',    ''),
  ('SinRemark3',    ''),
  ('SinSign1',      ''),
  ('SinSign2',      ''),
  ('SinSign3',      ''),
  ('LogoFile',      ''),
  ('Kelpa773',      ''),
  ('StoreID',       ''),
  ('DefDeptNo',     ''),
  ('LocalDAT',      ''),
  ('VURStore',      'N'),
  ('UpdNoPrice',    ''),
  ('ImageFilePath', '');

INSERT INTO QM_User (UserID, UserName, GrpID) VALUES
  ('u1', '測試員', 'STAFF');

INSERT INTO QM_Right (GrpID, ProgID, RFlag, AFlag, QFlag, UFlag, DFlag, PFlag) VALUES
  ('STAFF', 'BVR640', 'Y', 'Y', 'Y', 'Y', 'Y', 'Y');

INSERT INTO UserRight (UserID, CompNo) VALUES
  ('u1', 'A01');

INSERT INTO SUPP_PO (SuppNo, VURNo, DeptNo, PODateB, PODateE, POPrice, BestBuy, Remark) VALUES
  ('S01', 'M002', 'A01', '2026/01/01 00:00:00', '2026/12/31 00:00:00', 680, 'Y', '');

INSERT INTO SIN_PO (SPODate, DeptNo, SuppNo, VURNo, Price, Qty, Remark) VALUES
  ('2026/03/02 00:00:00', 'A01001', 'S01', 'M001', 25, 30, '');
