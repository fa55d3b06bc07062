-- The three tables of the shared server database, the twins of db/schema.sql: the same
-- columns in the same order, the same text widths, unique keys and index. Names keep the
-- file's spelling, so the mixed-case ones are quoted ("Quomaster", "Cust_no"); the programs
-- match them in any case, a psql user quotes them. REAL becomes double precision (the file's
-- REAL is 8 bytes), DATETIME a timestamp without time zone. The programs never create or alter
-- a table here: an administrator loads this file once (psql -f schema.sql).

CREATE TABLE customer (
    cust_no      varchar(10) UNIQUE,
    cust_name    varchar(30),
    all_name     varchar(80),
    incaddr      varchar(120),
    linkman      varchar(30),
    tel1         varchar(30),
    tel2         varchar(30),
    fax          varchar(30),
    "PostalCode" varchar(10),
    email        varchar(60),
    sales        varchar(20),
    ap_user      varchar(20),
    ed_user      varchar(20),
    create_date  varchar(20),
    last_date    timestamp
);

CREATE TABLE "Quomaster" (
    "Cust_no"         varchar(10),
    quotation_number  varchar(20),
    pay_mode          varchar(20),
    pay_condition     varchar(20),
    consign_mode      varchar(20),
    money_type        varchar(10),
    tax_type          varchar(10),
    tax_rate          double precision,
    quotation_date    date,
    availability_date date,
    sales             varchar(20),
    ap_user           varchar(20),
    ed_user           varchar(20),
    ap_date           timestamp,
    ed_data           timestamp,
    UNIQUE ("Cust_no", quotation_number)
);

CREATE TABLE "QuoDilate" (
    "Cust_no"        varchar(10),
    quotation_number varchar(20),
    serial_number    integer,
    name_number      varchar(50),
    standard         varchar(50),
    width            double precision,
    high             double precision,
    length           double precision,
    amount           double precision,
    price            double precision,
    totle            double precision,
    ap_user          varchar(20),
    ed_user          varchar(20),
    ap_date          timestamp
);

-- Lines are read by their header's two keys.
CREATE INDEX "QuoDilate_header" ON "QuoDilate" ("Cust_no", quotation_number);
