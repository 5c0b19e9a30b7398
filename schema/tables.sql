-- The suite's tables that the receiving workstation reads or writes.
-- One script for SQLite and PostgreSQL; the loader (platform/sqlscript)
-- replaces these tokens per engine:
--   @ID@        identity primary key (RNo)
--   @DATE@      date and time; SQLite holds the text 'YYYY/MM/DD hh:mm:ss'
--   @NOW@       the server's current time, as a column default
--   @NOCASE@    letter case ignored in comparisons (SQLite; PostgreSQL callers
--               compare upper-cased themselves)
--   @VUR_ADDED@ the three material columns the program adds itself when they
--               are missing (MinBuy, InTax, StoreID); a loader option leaves
--               them out so that the program's column upgrade has work to do
-- Names are unquoted, so any letter case reaches the same table and column.
-- Columns that queries filter with <> (VURFlag, SIN_PO.Remark, Corp.Remark)
-- are NOT NULL: a NULL there would silently hide rows.
-- Several queries read rows with Select * by position: keep the column order
-- of VUR, SIN and SIN_H.

-- Companies (three-character codes) and their departments (longer codes that
-- begin with the company code). Remark of a company is its store code.
CREATE TABLE Corp (
  CompNo     varchar(12) NOT NULL PRIMARY KEY,
  CompName   varchar(60),
  CompSName  varchar(30),
  DeptNo     varchar(12),
  StockNo    integer,
  Remark     varchar(20) NOT NULL DEFAULT '',
  Tel        varchar(30),
  Fax        varchar(30),
  CEO        varchar(30),
  CEOMOBILE  varchar(30),
  INADDR     varchar(120),
  invtitle   varchar(60),
  invidno    varchar(12),
  FileDate   @DATE@ NOT NULL DEFAULT @NOW@
);

-- Suppliers. TaxRate is a fraction (0.05); MiscInfo holds the amount limit of
-- one document as numeric text (empty: no limit); SuppType 'SS' keeps a
-- supplier out of the frequent-supplier list.
CREATE TABLE Supp (
  SuppNo     varchar(12) NOT NULL PRIMARY KEY,
  SuppName   varchar(60),
  SuppSName  varchar(30),
  SuppType   varchar(4),
  TaxRate    numeric(9,4) DEFAULT 0,
  Tel        varchar(30),
  Fax        varchar(30),
  Contact    varchar(30),
  Mobil      varchar(30),
  PayType    varchar(30),
  MiscInfo   varchar(60),
  FileDate   @DATE@ NOT NULL DEFAULT @NOW@
);

-- Code table: SlipType, PaidMode, LTYPE, SUNIT, VURTAX.
CREATE TABLE xxCode (
  CodeType   varchar(20) NOT NULL,
  Code       varchar(20) NOT NULL,
  Dscp       varchar(60),
  PRIMARY KEY (CodeType, Code)
);

-- Work parameters, looked up by ParamID without regard to letter case.
CREATE TABLE xxPARAM (
  ParamID    varchar(30) @NOCASE@ NOT NULL PRIMARY KEY,
  ParamValue varchar(255)
);

-- Document number counters: the next number of each (NoCode, NoBy).
CREATE TABLE xxNO (
  NoCode     varchar(20) NOT NULL,
  NoBy       varchar(20) NOT NULL,
  NoNext     integer NOT NULL DEFAULT 1,
  FileDate   @DATE@,
  UpdDate    @DATE@,
  PRIMARY KEY (NoCode, NoBy)
);

-- Audit log.
CREATE TABLE xxAPLOG (
  RNo        @ID@,
  UserID     varchar(20),
  LoginWS    varchar(64),
  ProgID     varchar(30),
  ActionID   varchar(200),
  LogMsg     varchar(500),
  Remark     varchar(500),
  FileDate   @DATE@ NOT NULL DEFAULT @NOW@
);
CREATE INDEX ix_xxaplog_filedate ON xxAPLOG (FileDate);

-- Companies each user may work for (optional table: without it everyone may).
CREATE TABLE UserRight (
  RNo        @ID@,
  UserID     varchar(20) NOT NULL,
  CompNo     varchar(12) NOT NULL
);
CREATE INDEX ix_userright_user ON UserRight (UserID, CompNo);

-- Users and group rights of the main menu's database; the flags are "Y" for
-- a granted right (RFlag "N" alone refuses the run).
CREATE TABLE QM_User (
  UserID     varchar(20) NOT NULL PRIMARY KEY,
  UserName   varchar(30),
  GrpID      varchar(20)
);

CREATE TABLE QM_Right (
  GrpID      varchar(20) NOT NULL,
  ProgID     varchar(30) NOT NULL,
  RFlag      varchar(1),
  AFlag      varchar(1),
  QFlag      varchar(1),
  UFlag      varchar(1),
  DFlag      varchar(1),
  PFlag      varchar(1),
  PRIMARY KEY (GrpID, ProgID)
);

-- Material master, in the column order the material list shows.
-- VURFlag: 'Y' stock-in, 'N' or '' not, 'S' stopped (hidden from pickers).
CREATE TABLE VUR (
  RNo        @ID@,
  VURNo      varchar(20) NOT NULL UNIQUE,
  VURNo_S    varchar(30),
  LTYPE      varchar(10),
  VURName    varchar(100),
  VURDscp    varchar(200),
  Unit       varchar(10),
  BuyPrice   numeric(18,4) DEFAULT 0,
  LastQty    numeric(18,4) DEFAULT 0,
  LastAmt    numeric(18,4) DEFAULT 0,
  InQty      numeric(18,4) DEFAULT 0,
  InAmt      numeric(18,4) DEFAULT 0,
  OUTQty     numeric(18,4) DEFAULT 0,
  OutAmt     numeric(18,4) DEFAULT 0,
  VURQty     numeric(18,4) DEFAULT 0,
  Qty1       numeric(18,4) DEFAULT 0,
  Qty2       numeric(18,4) DEFAULT 0,
  Qty3       numeric(18,4) DEFAULT 0,
  Qty4       numeric(18,4) DEFAULT 0,
  Qty5       numeric(18,4) DEFAULT 0,
  Qty6       numeric(18,4) DEFAULT 0,
  Qty7       numeric(18,4) DEFAULT 0,
  Qty8       numeric(18,4) DEFAULT 0,
  Qty9       numeric(18,4) DEFAULT 0,
  Qty10      numeric(18,4) DEFAULT 0,
  SafeQty    numeric(18,4) DEFAULT 0,
  AvgPrice   numeric(18,4) DEFAULT 0,
  SalePrice  numeric(18,4) DEFAULT 0,
  PriceRate  numeric(18,4) DEFAULT 0,
  BuyDate    @DATE@,
  BuySuppNo  varchar(12),
  VURFlag    varchar(1) NOT NULL DEFAULT '',
  UUnit      varchar(10),
  SUnit      varchar(10),
  DUnit      varchar(10),
  DSpec      varchar(100),
  UQty       numeric(18,4) DEFAULT 0,
  PurPriceB  numeric(18,4) DEFAULT 0,
  PurPriceE  numeric(18,4) DEFAULT 0,
  PurQtyB    numeric(18,4) DEFAULT 0,
  PurQtyE    numeric(18,4) DEFAULT 0,
  @VUR_ADDED@ MinBuy numeric(18,4),
  @VUR_ADDED@ InTax varchar(10),
  ImageFile  varchar(100),
  Remark     varchar(100),
  UserID     varchar(20),
  UpdUserID  varchar(20),
  FileDate   @DATE@ NOT NULL DEFAULT @NOW@,
  UpdDate    @DATE@
  @VUR_ADDED@ , StoreID varchar(20)
);

-- Receiving lines. Every line repeats its document's header values; the tax
-- line has VURNo 'TAX'; InvNo holds the line's tax kind.
CREATE TABLE SIN (
  RNo        @ID@,
  SPODate    @DATE@,
  SInDate    @DATE@,
  SinNo      varchar(20) NOT NULL,
  DeptNo     varchar(12) NOT NULL,
  SuppNo     varchar(12),
  SlipType   varchar(4),
  TaxRate    numeric(9,4) DEFAULT 0,
  Paid       varchar(4),
  ItemNo     integer,
  VURNo      varchar(20),
  InQty      numeric(18,4) DEFAULT 0,
  Unit       varchar(10),
  DUnit      varchar(10),
  DSpec      varchar(100),
  InPrice    numeric(18,4) DEFAULT 0,
  InAmt      numeric(18,4) DEFAULT 0,
  InvNo      varchar(20),
  UQty       numeric(18,4) DEFAULT 0,
  UUnit      varchar(10),
  VURFlag    varchar(1),
  LTYPE      varchar(10),
  QryQty     numeric(18,4) DEFAULT 0,
  RcvQty     numeric(18,4) DEFAULT 0,
  Remark     varchar(255),
  UserID     varchar(20),
  UpdUserID  varchar(20),
  SlipDate   @DATE@,
  SendDate   @DATE@,
  FileDate   @DATE@ NOT NULL DEFAULT @NOW@,
  UpdDate    @DATE@
);
CREATE INDEX ix_sin_sinno ON SIN (SinNo, DeptNo, ItemNo);
CREATE INDEX ix_sin_sindate ON SIN (SInDate);
CREATE INDEX ix_sin_vurno ON SIN (VURNo);
CREATE INDEX ix_sin_suppno ON SIN (SuppNo);
-- The query window presets a department range on every workstation that has
-- a default department, mostly with a receiving date range beside it.
CREATE INDEX ix_sin_deptno ON SIN (DeptNo, SInDate);

-- Receiving headers, one row per document (optional table).
CREATE TABLE SIN_H (
  RNo        @ID@,
  SPODate    @DATE@,
  SinDate    @DATE@,
  SlipDate   @DATE@,
  SendDate   @DATE@,
  PayDate    @DATE@,
  SINNO      varchar(20) NOT NULL UNIQUE,
  DeptNo     varchar(12),
  SuppNO     varchar(12),
  SlipType   varchar(4),
  TaxRate    numeric(9,4) DEFAULT 0,
  Paid       varchar(4),
  InvNO      varchar(20),
  SlipNo     varchar(20),
  UpdUserID  varchar(20),
  Remark     varchar(255),
  UserID     varchar(20),
  FileDate   @DATE@ NOT NULL DEFAULT @NOW@,
  UpdDate    @DATE@
);
CREATE INDEX ix_sin_h_sindate ON SIN_H (SinDate);

-- Supplier purchase history: the latest purchase of each supplier and
-- material; Remark is the supplier's item code.
CREATE TABLE SUPP_S (
  RNo        @ID@,
  SInNo      varchar(20),
  SuppNo     varchar(12) NOT NULL,
  VURNo      varchar(20) NOT NULL,
  INQty      numeric(18,4) DEFAULT 0,
  BUYPRICE   numeric(18,4) DEFAULT 0,
  BuyDate    @DATE@,
  Remark     varchar(40) DEFAULT '',
  FileDate   @DATE@ NOT NULL DEFAULT @NOW@,
  UpdDate    @DATE@,
  UNIQUE (SuppNo, VURNo)
);
CREATE INDEX ix_supp_s_vurno ON SUPP_S (VURNo);

-- Quotations. DeptNo is a company code; empty or NULL means every company.
-- Only BestBuy 'Y' rows are bought from; validity PODateB..PODateE inclusive.
CREATE TABLE SUPP_PO (
  RNo        @ID@,
  SuppNo     varchar(12) NOT NULL,
  VURNo      varchar(20) NOT NULL,
  DeptNo     varchar(12),
  PODateB    @DATE@,
  PODateE    @DATE@,
  POPrice    numeric(18,4),
  BestBuy    varchar(1) NOT NULL DEFAULT '',
  Remark     varchar(60) DEFAULT '',
  UserID     varchar(20),
  FileDate   @DATE@ NOT NULL DEFAULT @NOW@
);
CREATE INDEX ix_supp_po_vurno ON SUPP_PO (VURNo, BestBuy, PODateB);
CREATE INDEX ix_supp_po_suppno ON SUPP_PO (SuppNo, PODateB);

-- Purchase-order lines; Remark 'Y' once received, '' while open.
CREATE TABLE SIN_PO (
  RNo        @ID@,
  SPODate    @DATE@,
  DeptNo     varchar(12),
  SuppNo     varchar(12),
  VURNo      varchar(20),
  Price      numeric(18,4) DEFAULT 0,
  Qty        numeric(18,4) DEFAULT 0,
  Remark     varchar(20) NOT NULL DEFAULT '',
  UserID     varchar(20),
  FileDate   @DATE@ NOT NULL DEFAULT @NOW@
);
CREATE INDEX ix_sin_po_order ON SIN_PO (SPODate, SuppNo, DeptNo);
CREATE INDEX ix_sin_po_vurno ON SIN_PO (VURNo);

-- Combination items (ItemNo, itself a material) and their components.
CREATE TABLE vurboma (
  RNo        @ID@,
  ItemNo     varchar(20) NOT NULL,
  ItemName   varchar(100),
  VURNo      varchar(20) NOT NULL,
  VURName    varchar(100),
  uQty1      numeric(18,4) DEFAULT 0
);
CREATE INDEX ix_vurboma_itemno ON vurboma (ItemNo, VURNo);

-- Issue lines, in the style of SIN (identity first, so transfer files leave it out).
CREATE TABLE SOUT (
  RNo        @ID@,
  SOUTNo     varchar(20),
  SOUTDate   @DATE@,
  DeptNo     varchar(12),
  VURNo      varchar(20),
  OutQty     numeric(18,4) DEFAULT 0,
  Unit       varchar(10),
  OutPrice   numeric(18,4) DEFAULT 0,
  OutAmt     numeric(18,4) DEFAULT 0,
  Ltype      varchar(10),
  Remark     varchar(255),
  UserID     varchar(20),
  FileDate   @DATE@ NOT NULL DEFAULT @NOW@,
  UpdDate    @DATE@
);
CREATE INDEX ix_sout_date ON SOUT (SOUTDate);
CREATE INDEX ix_sout_vurno ON SOUT (VURNo);

-- Stock of each material by date; the newest row counts.
CREATE TABLE STOCK (
  RNo        @ID@,
  VURNo      varchar(20) NOT NULL,
  VurDate    @DATE@,
  VURQty     numeric(18,4) DEFAULT 0,
  VURAmt     numeric(18,4) DEFAULT 0,
  FileDate   @DATE@ NOT NULL DEFAULT @NOW@
);
CREATE INDEX ix_stock_vurno ON STOCK (VURNo, VurDate);

-- Stock counts.
CREATE TABLE STOCK_C (
  RNo        @ID@,
  CDate      @DATE@,
  DeptNo     varchar(12),
  VURNo      varchar(20) NOT NULL,
  CQty       numeric(18,4) DEFAULT 0,
  Remark     varchar(255),
  FileDate   @DATE@ NOT NULL DEFAULT @NOW@
);
CREATE INDEX ix_stock_c_vurno ON STOCK_C (VURNo);

-- Sales (optional table).
CREATE TABLE sale (
  RNo        @ID@,
  SaleDate   @DATE@,
  DeptNo     varchar(12),
  VURNo      varchar(20) NOT NULL,
  SaleQty    numeric(18,4) DEFAULT 0,
  SalePrice  numeric(18,4) DEFAULT 0,
  SaleAmt    numeric(18,4) DEFAULT 0,
  FileDate   @DATE@ NOT NULL DEFAULT @NOW@
);
CREATE INDEX ix_sale_vurno ON sale (VURNo);

-- Materials assigned to stores (optional table): a row (VURNo, CompNo) puts
-- the material on that store's POS list.
CREATE TABLE VURStore (
  RNo        @ID@,
  VURNo      varchar(20) NOT NULL,
  CompNo     varchar(12) NOT NULL,
  FileDate   @DATE@ NOT NULL DEFAULT @NOW@
);
CREATE INDEX ix_vurstore_vurno ON VURStore (VURNo, CompNo);
CREATE INDEX ix_vurstore_compno ON VURStore (CompNo);
