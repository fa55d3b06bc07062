-- The three tables of data.mdb. Column order is the order the windows expect from
-- "select *". Text widths bound what an edit box accepts; numeric and date columns refuse
-- values they cannot hold. The unique keys stop a duplicate customer number or a duplicate
-- quotation header from being posted.

CREATE TABLE customer (
    cust_no     VARCHAR(10) UNIQUE,
    cust_name   VARCHAR(30),
    all_name    VARCHAR(80),
    incaddr     VARCHAR(120),
    linkman     VARCHAR(30),
    tel1        VARCHAR(30),
    tel2        VARCHAR(30),
    fax         VARCHAR(30),
    PostalCode  VARCHAR(10),
    email       VARCHAR(60),
    sales       VARCHAR(20),
    ap_user     VARCHAR(20),
    ed_user     VARCHAR(20),
    create_date VARCHAR(20),
    last_date   DATETIME
);

CREATE TABLE Quomaster (
    Cust_no           VARCHAR(10),
    quotation_number  VARCHAR(20),
    pay_mode          VARCHAR(20),
    pay_condition     VARCHAR(20),
    consign_mode      VARCHAR(20),
    money_type        VARCHAR(10),
    tax_type          VARCHAR(10),
    tax_rate          REAL,
    quotation_date    DATE,
    availability_date DATE,
    sales             VARCHAR(20),
    ap_user           VARCHAR(20),
    ed_user           VARCHAR(20),
    ap_date           DATETIME,
    ed_data           DATETIME,
    UNIQUE (Cust_no, quotation_number)
);

CREATE TABLE QuoDilate (
    Cust_no          VARCHAR(10),
    quotation_number VARCHAR(20),
    serial_number    INTEGER,
    name_number      VARCHAR(50),
    standard         VARCHAR(50),
    width            REAL,
    high             REAL,
    length           REAL,
    amount           REAL,
    price            REAL,
    totle            REAL,
    ap_user          VARCHAR(20),
    ed_user          VARCHAR(20),
    ap_date          DATETIME
);

-- Lines are read by their header's two keys.
CREATE INDEX QuoDilate_header ON QuoDilate (Cust_no, quotation_number);
