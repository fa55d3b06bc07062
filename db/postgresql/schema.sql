-- The three tables of the shared server database, the twins of db/schema.sql. The rows are
-- stored in the schema quote_rows, each table led by row_no: the order rows were added in,
-- which no change of a row alters (the file keeps rows in that order too), and ended by
-- write_key: the key a workstation gave the row when it added it, by which it finds the row
-- again when the server's answer to the insert was lost on the way. The file's names
-- are views over them showing exactly the file's columns in that order, so a reader that
-- selects from customer sees what it would see in the file; inserts, changes and deletes
-- through the views reach the stored rows.
--
-- Names keep the file's spelling, so the mixed-case ones are quoted ("Quomaster", "Cust_no");
-- the programs match them in any case, a psql user quotes them. REAL becomes double precision
-- (the file's REAL is 8 bytes), DATETIME a timestamp without time zone. Text compares and
-- sorts byte by byte (collation "C"), as the file's does, whatever the server's language. The
-- programs never create or alter a table here: an administrator loads this file once, as a
-- superuser, into a fresh UTF-8 database:
--
--   createdb -E UTF8 -T template0 --locale=C.UTF-8 quote
--   psql -v ON_ERROR_STOP=1 -d quote -f db/postgresql/schema.sql
--   createuser -P -g quote_clerk alice     (one login for each clerk)
--
-- Least privilege: the role quote_owner (no login) owns the schemas, tables and views; the role
-- quote_clerk (no login) may connect, read and write rows, and nothing else; every clerk logs
-- in as a login of their own in quote_clerk. PUBLIC keeps nothing: no CONNECT, no TEMP, no
-- CREATE, so no clerk can drop, truncate, alter or create a table, schema, function or
-- operator, nor put an object where a search would find it before the system catalog.

-- Roles belong to the whole server: made once, kept when the file is loaded into another
-- database.
DO $$
BEGIN
    IF NOT EXISTS (SELECT FROM pg_roles WHERE rolname = 'quote_owner') THEN
        CREATE ROLE quote_owner NOLOGIN;
    END IF;
    IF NOT EXISTS (SELECT FROM pg_roles WHERE rolname = 'quote_clerk') THEN
        CREATE ROLE quote_clerk NOLOGIN;
    END IF;
    EXECUTE format('REVOKE ALL ON DATABASE %I FROM PUBLIC', current_database());
    EXECUTE format('GRANT CONNECT ON DATABASE %I TO quote_clerk', current_database());
END
$$;

REVOKE ALL ON SCHEMA public FROM PUBLIC;
ALTER SCHEMA public OWNER TO quote_owner;
GRANT USAGE ON SCHEMA public TO quote_clerk;
CREATE SCHEMA quote_rows AUTHORIZATION quote_owner;
GRANT USAGE ON SCHEMA quote_rows TO quote_clerk;

-- Trigram indexes answer contains-searches (below); pg_trgm ships with the server.
CREATE EXTENSION IF NOT EXISTS pg_trgm WITH SCHEMA public;

-- What follows is quote_owner's.
SET ROLE quote_owner;


CREATE TABLE quote_rows.customer (
    row_no       bigint GENERATED ALWAYS AS IDENTITY PRIMARY KEY,
    cust_no      varchar(10) COLLATE "C" UNIQUE,
    cust_name    varchar(30) COLLATE "C",
    all_name     varchar(80) COLLATE "C",
    incaddr      varchar(120) COLLATE "C",
    linkman      varchar(30) COLLATE "C",
    tel1         varchar(30) COLLATE "C",
    tel2         varchar(30) COLLATE "C",
    fax          varchar(30) COLLATE "C",
    "PostalCode" varchar(10) COLLATE "C",
    email        varchar(60) COLLATE "C",
    sales        varchar(20) COLLATE "C",
    ap_user      varchar(20) COLLATE "C",
    ed_user      varchar(20) COLLATE "C",
    create_date  varchar(20) COLLATE "C",
    last_date    timestamp,
    write_key    bigint UNIQUE
);

CREATE TABLE quote_rows."Quomaster" (
    row_no            bigint GENERATED ALWAYS AS IDENTITY PRIMARY KEY,
    "Cust_no"         varchar(10) COLLATE "C",
    quotation_number  varchar(20) COLLATE "C",
    pay_mode          varchar(20) COLLATE "C",
    pay_condition     varchar(20) COLLATE "C",
    consign_mode      varchar(20) COLLATE "C",
    money_type        varchar(10) COLLATE "C",
    tax_type          varchar(10) COLLATE "C",
    tax_rate          double precision,
    quotation_date    date,
    availability_date date,
    sales             varchar(20) COLLATE "C",
    ap_user           varchar(20) COLLATE "C",
    ed_user           varchar(20) COLLATE "C",
    ap_date           timestamp,
    ed_data           timestamp,
    write_key         bigint UNIQUE,
    UNIQUE ("Cust_no", quotation_number)
);

CREATE TABLE quote_rows."QuoDilate" (
    row_no           bigint GENERATED ALWAYS AS IDENTITY PRIMARY KEY,
    "Cust_no"        varchar(10) COLLATE "C",
    quotation_number varchar(20) COLLATE "C",
    serial_number    integer,
    name_number      varchar(50) COLLATE "C",
    standard         varchar(50) COLLATE "C",
    width            double precision,
    high             double precision,
    length           double precision,
    amount           double precision,
    price            double precision,
    totle            double precision,
    ap_user          varchar(20) COLLATE "C",
    ed_user          varchar(20) COLLATE "C",
    ap_date          timestamp,
    write_key        bigint UNIQUE
);

-- The quotation window looks customers up by any part of their number as the clerk types it:
-- a trigram index (pg_trgm, above) answers such a search, ILIKE '%...%' of three characters or
-- more, without reading every customer.
CREATE INDEX customer_cust_no_trigrams ON quote_rows.customer USING gin (cust_no gin_trgm_ops);

-- Lines are read by their header's two keys.
CREATE INDEX "QuoDilate_header" ON quote_rows."QuoDilate" ("Cust_no", quotation_number);

-- The file's tables as readers see them: the file's columns, in the order rows were added.
CREATE VIEW public.customer AS
    SELECT cust_no, cust_name, all_name, incaddr, linkman, tel1, tel2, fax, "PostalCode", email,
           sales, ap_user, ed_user, create_date, last_date
    FROM quote_rows.customer ORDER BY row_no;

CREATE VIEW public."Quomaster" AS
    SELECT "Cust_no", quotation_number, pay_mode, pay_condition, consign_mode, money_type,
           tax_type, tax_rate, quotation_date, availability_date, sales, ap_user, ed_user,
           ap_date, ed_data
    FROM quote_rows."Quomaster" ORDER BY row_no;

CREATE VIEW public."QuoDilate" AS
    SELECT "Cust_no", quotation_number, serial_number, name_number, standard, width, high,
           length, amount, price, totle, ap_user, ed_user, ap_date
    FROM quote_rows."QuoDilate" ORDER BY row_no;

RESET ROLE;

-- The clerks' rights: rows only, through the views or on the stored tables.
GRANT SELECT, INSERT, UPDATE, DELETE ON ALL TABLES IN SCHEMA quote_rows, public TO quote_clerk;
