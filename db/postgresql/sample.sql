-- Sample rows of a starter server database, the twin of db/sample.sql with the mixed-case
-- names quoted. Dates are stored as ISO text (YYYY-MM-DD).
BEGIN;
INSERT INTO customer (cust_no, cust_name, all_name, incaddr, linkman, tel1, tel2, fax, "PostalCode", email, sales, create_date) VALUES
 ('S001', '大成五金', '大成五金股份有限公司', '台北市中山區南京東路二段100號', '王大明', '02-25112233', '', '02-25112234', '104', 'wang@dacheng.com.tw', '業務甲', '2026/1/5'),
 ('S002', '永昌包裝', '永昌包裝材料有限公司', '新北市三重區重新路五段88號', '李美玲', '02-29998877', '0912-345678', '02-29998870', '241', 'lee@yongchang.com.tw', '業務甲', '2026/2/12'),
 ('S003', '華興塑膠', '華興塑膠工業股份有限公司', '桃園市龜山區文化一路36號', '陳志豪', '03-3281234', '', '03-3281235', '333', 'chen@huahsing.com.tw', '業務甲', '2026/3/20'),
 ('S004', '昆山精密', '昆山精密電子有限公司', '江蘇省昆山市前進東路168號', '張曉華', '0512-57701234', '', '', '215300', 'zhang@kspe.cn', '業務甲', '2026/4/8'),
 ('S005', '聯合印刷', '聯合印刷事業有限公司', '台中市西屯區台灣大道三段99號', '林淑芬', '04-23581234', '', '04-23581235', '407', 'lin@lianhe.com.tw', '業務甲', '2026/5/15');

INSERT INTO "Quomaster" ("Cust_no", quotation_number, pay_mode, pay_condition, consign_mode, money_type, tax_type, tax_rate, quotation_date, availability_date, sales) VALUES
 ('S001', 'Q2026001', '支票', 'FOS', '貨運', 'NTD', '應稅', 0.05, '2026-06-01', '2026-07-01', '業務甲'),
 ('S001', 'Q2026004', '月結30天', 'CIF', '快遞', 'NTD', '應稅', 0.05, '2026-08-10', '2026-09-10', '業務甲'),
 ('S002', 'Q2026002', '現金', 'C&F', '自己送貨', 'NTD', '免稅', 0, '2026-06-15', '2026-07-15', '業務甲'),
 ('S004', 'Q2026003', '國外T/T', '其他(昆山)', '空運', 'RMB', '應稅', 0.13, '2026-07-02', '2026-08-02', '業務甲');

INSERT INTO "QuoDilate" ("Cust_no", quotation_number, serial_number, name_number, standard, width, high, length, amount, price, totle) VALUES
 ('S001', 'Q2026001', 1, '彩盒 A-100', '300g 銅版紙', 12, 8, 20, 500, 3.5, 1750),
 ('S001', 'Q2026001', 2, '外箱 B-200', '五層瓦楞', 40, 30, 50, 100, 12, 1200),
 ('S001', 'Q2026004', 1, '吊卡 C-10', '350g 白卡', 6, 10, 0.1, 2000, 0.8, 1600),
 ('S002', 'Q2026002', 1, '說明書 D-1', 'A5 雙面彩印', 14.8, 21, 0, 1000, 1.2, 1200),
 ('S004', 'Q2026003', 1, '塑膠袋 E-5', 'PE 0.05mm', 20, 30, 0, 5000, 0.3, 1500),
 ('S004', 'Q2026003', 2, '標籤 F-8', '銅版貼紙', 5, 3, 0, 10000, 0.05, 500);
COMMIT;
