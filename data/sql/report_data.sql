-- Sample data database of the report generator: materials with their group and family (the
-- banded report and the table of the sample templates) and a small list of zones (the group,
-- page-break and forced-pass rules). Texts carry accents, apostrophes and braces on purpose.
CREATE TABLE Materiali (
  Codice TEXT(10) NOT NULL PRIMARY KEY,
  Descrizione TEXT(120),
  Gruppo TEXT(10),
  DescrGruppo TEXT(60),
  Famiglia TEXT(40),
  Conduttivita DOUBLE,
  MassaVol LONG,
  DataAgg DATETIME,
  Note TEXT(100)
);
INSERT INTO Materiali VALUES ('LAT01', 'Mattone pieno', 'M', 'Murature', 'Laterizi', 0.72, 1800, #03/15/2023#, 'UNI 10351');
INSERT INTO Materiali VALUES ('LAT02', 'Blocco forato 45%', 'M', 'Murature', 'Laterizi', 0.36, 1000, #03/15/2023#, NULL);
INSERT INTO Materiali VALUES ('LAT03', 'Blocco alveolato', 'M', 'Murature', 'Laterizi', 0.22, 850, #06/01/2024#, 'Poroton');
INSERT INTO Materiali VALUES ('CLS01', 'Calcestruzzo armato', 'M', 'Murature', 'Calcestruzzi', 2.3, 2400, #01/10/2022#, NULL);
INSERT INTO Materiali VALUES ('CLS02', 'Calcestruzzo cellulare', 'M', 'Murature', 'Calcestruzzi', 0.16, 500, #01/10/2022#, 'autoclavato {AAC}');
INSERT INTO Materiali VALUES ('ISO01', 'Polistirene espanso (EPS)', 'I', 'Isolanti', 'Sintetici', 0.035, 25, #09/30/2024#, NULL);
INSERT INTO Materiali VALUES ('ISO02', 'Poliuretano espanso', 'I', 'Isolanti', 'Sintetici', 0.028, 35, #09/30/2024#, NULL);
INSERT INTO Materiali VALUES ('ISO03', 'Lana di roccia', 'I', 'Isolanti', 'Minerali', 0.038, 100, #02/28/2024#, 'pannello rigido');
INSERT INTO Materiali VALUES ('ISO04', 'Fibra di legno', 'I', 'Isolanti', 'Naturali', 0.04, 160, #02/28/2024#, 'l''isolante è "naturale"');
INSERT INTO Materiali VALUES ('INT01', 'Intonaco di calce e gesso', 'R', 'Rivestimenti', 'Intonaci', 0.7, 1400, #11/05/2021#, NULL);
INSERT INTO Materiali VALUES ('INT02', 'Intonaco di cemento', 'R', 'Rivestimenti', 'Intonaci', 1.4, 2000, #11/05/2021#, NULL);
INSERT INTO Materiali VALUES ('LEG01', 'Tavolato d''abete', 'R', 'Rivestimenti', 'Legno', 0.12, 450, #05/20/2023#, 'spessore ≥ 20 mm');

CREATE TABLE Zone (
  Id LONG NOT NULL PRIMARY KEY,
  Zona TEXT(10),
  Nome TEXT(40)
);
INSERT INTO Zone VALUES (1, 'A', 'uno');
INSERT INTO Zone VALUES (2, 'A', 'due');
INSERT INTO Zone VALUES (3, 'B', 'tre');
INSERT INTO Zone VALUES (4, NULL, 'quattro');
INSERT INTO Zone VALUES (5, NULL, 'cinque');
INSERT INTO Zone VALUES (6, 'B', 'sei');
