-- Sample configuration database of the configured lists, grids and trees.
-- GridCols describes the columns of four lists and grids (a materials list view, a materials data
-- grid, a panels grid and a families combo) and of the three data levels of the navigation tree;
-- Node, Tree, Grid and TreeOpt describe that tree: the catalogue's families, their groups and the
-- groups' materials, with user levels and WHERE options of every type. The data tables come from
-- the sample catalogue (data/catalogue) with numbers, dates, Nulls, apostrophes, tabs and line
-- breaks in texts, duplicate codes (Listino) and the fixed record fields ObjIcon and ObjCheck.
CREATE TABLE GridCols (
  Grid TEXT(50) NOT NULL,
  [Order] LONG NOT NULL,
  [Table] TEXT(50),
  [Field] TEXT(50),
  Alias TEXT(50),
  ColType TEXT(1),
  Caption TEXT(50),
  Width LONG,
  Visible SHORT,
  ColFind SHORT,
  ColFormat TEXT(30)
);
CREATE TABLE Node (
  Node TEXT(50) NOT NULL PRIMARY KEY,
  ObjType TEXT(20),
  ObjIcon TEXT(20),
  ObjName TEXT(50),
  Caption TEXT(80),
  Type SHORT,
  UserLevel TEXT(1)
);
CREATE TABLE Tree (
  Node TEXT(50) NOT NULL,
  Parent TEXT(50) NOT NULL
);
CREATE TABLE Grid (
  Grid TEXT(50) NOT NULL PRIMARY KEY,
  Source TEXT(255),
  [Order] TEXT(100),
  Connect LONG
);
CREATE TABLE TreeOpt (
  Parent TEXT(50) NOT NULL,
  Node TEXT(50) NOT NULL,
  Option TEXT(1) NOT NULL,
  [Order] LONG NOT NULL,
  Campo TEXT(100),
  Tipo TEXT(1),
  Valore TEXT(100)
);
CREATE TABLE Famiglie (
  CODE LONG NOT NULL PRIMARY KEY,
  DESCR TEXT(100),
  USO TEXT(100),
  UserLevel TEXT(1)
);
CREATE TABLE Gruppi (
  IDFAMIGLIA LONG NOT NULL,
  CODE LONG NOT NULL PRIMARY KEY,
  DESCRIZ TEXT(100),
  NORMAUNI TEXT(50),
  DATAAGG DATETIME
);
CREATE TABLE Materiali (
  Codice TEXT(10) NOT NULL PRIMARY KEY,
  Famiglia LONG,
  Gruppo LONG,
  Descrizione TEXT(255),
  Conduttivita DOUBLE,
  Scostamento DOUBLE,
  MassaVol DOUBLE,
  DataAgg DATETIME,
  Note MEMO,
  ObjIcon TEXT(20),
  ObjCheck BIT
);
CREATE TABLE Pannelli (
  Codice TEXT(10) NOT NULL PRIMARY KEY,
  Modello TEXT(100),
  Spessore DOUBLE,
  PassoMin LONG,
  PassoMax LONG,
  Prezzo DOUBLE,
  Tipo TEXT(20),
  ObjIcon TEXT(20)
);
CREATE TABLE Listino (
  Codice TEXT(10) NOT NULL,
  Fornitore TEXT(50) NOT NULL,
  Prezzo DOUBLE,
  DataPrezzo DATETIME
);
-- Materials list view: the icon row (I) makes no column; Conduttivita and DataAgg get hidden sort
-- columns; Scostamento holds negative numbers.

INSERT INTO GridCols (Grid, [Order], [Table], [Field], Alias, ColType, Caption, Width, Visible, ColFind, ColFormat) VALUES ('Materiali', 1, 'Materiali', 'Codice', NULL, 'T', 'Codice', 10, 1, 1, NULL);
INSERT INTO GridCols (Grid, [Order], [Table], [Field], Alias, ColType, Caption, Width, Visible, ColFind, ColFormat) VALUES ('Materiali', 2, 'Materiali', 'Descrizione', NULL, 'T', 'Descrizione', 40, 1, 1, NULL);
INSERT INTO GridCols (Grid, [Order], [Table], [Field], Alias, ColType, Caption, Width, Visible, ColFind, ColFormat) VALUES ('Materiali', 3, 'Materiali', 'ObjIcon', NULL, 'I', 'Icona', 2, 1, 0, NULL);
INSERT INTO GridCols (Grid, [Order], [Table], [Field], Alias, ColType, Caption, Width, Visible, ColFind, ColFormat) VALUES ('Materiali', 4, 'Materiali', 'Conduttivita', 'Lambda', 'N', 'Conduttività', 14, 1, 2, '0.000');
INSERT INTO GridCols (Grid, [Order], [Table], [Field], Alias, ColType, Caption, Width, Visible, ColFind, ColFormat) VALUES ('Materiali', 5, 'Materiali', 'Scostamento', NULL, 'N', 'Scostamento', 12, 1, 0, '0.000');
INSERT INTO GridCols (Grid, [Order], [Table], [Field], Alias, ColType, Caption, Width, Visible, ColFind, ColFormat) VALUES ('Materiali', 6, 'Materiali', 'MassaVol', NULL, 'N', 'Massa vol.', 10, 1, 1, '#,##0');
INSERT INTO GridCols (Grid, [Order], [Table], [Field], Alias, ColType, Caption, Width, Visible, ColFind, ColFormat) VALUES ('Materiali', 7, 'Materiali', 'DataAgg', NULL, 'D', 'Aggiornato', 12, 1, 0, 'dd/mm/yyyy');
INSERT INTO GridCols (Grid, [Order], [Table], [Field], Alias, ColType, Caption, Width, Visible, ColFind, ColFormat) VALUES ('Materiali', 8, 'Materiali', 'Note', NULL, 'T', 'Note', 20, 0, 0, NULL);
-- Materials data grid: the code column locked (Visible 2), every column type.
INSERT INTO GridCols (Grid, [Order], [Table], [Field], Alias, ColType, Caption, Width, Visible, ColFind, ColFormat) VALUES ('GrigliaMateriali', 1, NULL, 'Codice', NULL, 'T', 'Codice', 8, 2, 1, '>');
INSERT INTO GridCols (Grid, [Order], [Table], [Field], Alias, ColType, Caption, Width, Visible, ColFind, ColFormat) VALUES ('GrigliaMateriali', 2, NULL, 'Descrizione', NULL, 'T', 'Descrizione', 40, 1, 1, NULL);
INSERT INTO GridCols (Grid, [Order], [Table], [Field], Alias, ColType, Caption, Width, Visible, ColFind, ColFormat) VALUES ('GrigliaMateriali', 3, NULL, 'ObjIcon', NULL, 'i', 'Icona', 2, 1, 1, NULL);
INSERT INTO GridCols (Grid, [Order], [Table], [Field], Alias, ColType, Caption, Width, Visible, ColFind, ColFormat) VALUES ('GrigliaMateriali', 4, NULL, 'Conduttivita', NULL, 'N', 'Conduttività', 10, 1, 1, '0.000');
INSERT INTO GridCols (Grid, [Order], [Table], [Field], Alias, ColType, Caption, Width, Visible, ColFind, ColFormat) VALUES ('GrigliaMateriali', 5, NULL, 'DataAgg', NULL, 'D', 'Aggiornato', 12, 1, 0, 'dd/mm/yyyy');
INSERT INTO GridCols (Grid, [Order], [Table], [Field], Alias, ColType, Caption, Width, Visible, ColFind, ColFormat) VALUES ('GrigliaMateriali', 6, NULL, 'ObjCheck', NULL, 'C', 'In produzione', 8, 1, 0, NULL);
INSERT INTO GridCols (Grid, [Order], [Table], [Field], Alias, ColType, Caption, Width, Visible, ColFind, ColFormat) VALUES ('GrigliaMateriali', 7, NULL, 'Note', NULL, 'E', 'Note', 20, 1, 0, '<');
INSERT INTO GridCols (Grid, [Order], [Table], [Field], Alias, ColType, Caption, Width, Visible, ColFind, ColFormat) VALUES ('GrigliaMateriali', 8, NULL, 'Scheda', NULL, 'B', 'Scheda', 8, 1, 0, NULL);
INSERT INTO GridCols (Grid, [Order], [Table], [Field], Alias, ColType, Caption, Width, Visible, ColFind, ColFormat) VALUES ('GrigliaMateriali', 9, NULL, 'Gruppo', NULL, 'L', 'Gruppo', 6, 0, 1, NULL);
INSERT INTO GridCols (Grid, [Order], [Table], [Field], Alias, ColType, Caption, Width, Visible, ColFind, ColFormat) VALUES ('GrigliaMateriali', 10, NULL, 'Famiglia', NULL, 'R', 'Famiglia', 6, 1, 0, NULL);
-- Panels grid (SharpGrid): Tipo becomes a drop-down list of the panel types.
INSERT INTO GridCols (Grid, [Order], [Table], [Field], Alias, ColType, Caption, Width, Visible, ColFind, ColFormat) VALUES ('Pannelli', 1, NULL, 'Codice', NULL, 'T', 'Codice', 9, 2, 2, NULL);
INSERT INTO GridCols (Grid, [Order], [Table], [Field], Alias, ColType, Caption, Width, Visible, ColFind, ColFormat) VALUES ('Pannelli', 2, NULL, 'Modello', NULL, 'T', 'Modello', 30, 1, 1, NULL);
INSERT INTO GridCols (Grid, [Order], [Table], [Field], Alias, ColType, Caption, Width, Visible, ColFind, ColFormat) VALUES ('Pannelli', 3, NULL, 'Spessore', NULL, 'N', 'Spessore', 10, 1, 1, '0.0');
INSERT INTO GridCols (Grid, [Order], [Table], [Field], Alias, ColType, Caption, Width, Visible, ColFind, ColFormat) VALUES ('Pannelli', 4, NULL, 'PassoMin', NULL, 'N', 'Passo min.', 10, 1, 0, '0');
INSERT INTO GridCols (Grid, [Order], [Table], [Field], Alias, ColType, Caption, Width, Visible, ColFind, ColFormat) VALUES ('Pannelli', 5, NULL, 'PassoMax', NULL, 'N', 'Passo max.', 10, 1, 0, '0');
INSERT INTO GridCols (Grid, [Order], [Table], [Field], Alias, ColType, Caption, Width, Visible, ColFind, ColFormat) VALUES ('Pannelli', 6, NULL, 'Prezzo', NULL, 'N', 'Prezzo', 8, 1, 1, '#,##0.00');
INSERT INTO GridCols (Grid, [Order], [Table], [Field], Alias, ColType, Caption, Width, Visible, ColFind, ColFormat) VALUES ('Pannelli', 7, NULL, 'Tipo', NULL, 'T', 'Tipo', 12, 1, 1, NULL);
-- Families combo.
INSERT INTO GridCols (Grid, [Order], [Table], [Field], Alias, ColType, Caption, Width, Visible, ColFind, ColFormat) VALUES ('ComboFamiglie', 1, NULL, 'CODE', NULL, 'T', 'Codice', 5, 1, 1, NULL);
INSERT INTO GridCols (Grid, [Order], [Table], [Field], Alias, ColType, Caption, Width, Visible, ColFind, ColFormat) VALUES ('ComboFamiglie', 2, NULL, 'DESCR', NULL, 'T', 'Famiglia', 25, 1, 1, NULL);
-- Price list with codes repeated across suppliers.
INSERT INTO GridCols (Grid, [Order], [Table], [Field], Alias, ColType, Caption, Width, Visible, ColFind, ColFormat) VALUES ('Listino', 1, NULL, 'Codice', NULL, 'T', 'Codice', 8, 1, 1, NULL);
INSERT INTO GridCols (Grid, [Order], [Table], [Field], Alias, ColType, Caption, Width, Visible, ColFind, ColFormat) VALUES ('Listino', 2, NULL, 'Fornitore', NULL, 'T', 'Fornitore', 20, 1, 1, NULL);
INSERT INTO GridCols (Grid, [Order], [Table], [Field], Alias, ColType, Caption, Width, Visible, ColFind, ColFormat) VALUES ('Listino', 3, NULL, 'Prezzo', NULL, 'N', 'Prezzo', 8, 1, 1, '#,##0.00');
INSERT INTO GridCols (Grid, [Order], [Table], [Field], Alias, ColType, Caption, Width, Visible, ColFind, ColFormat) VALUES ('Listino', 4, NULL, 'DataPrezzo', NULL, 'D', 'Data', 10, 1, 1, 'dd/mm/yyyy');
-- Field lists of the tree's data levels.
INSERT INTO GridCols (Grid, [Order], [Table], [Field], Alias, ColType, Caption, Width, Visible, ColFind, ColFormat) VALUES ('TreeFamiglie', 1, 'Famiglie', 'CODE', NULL, 'T', 'Codice', 5, 1, 1, NULL);
INSERT INTO GridCols (Grid, [Order], [Table], [Field], Alias, ColType, Caption, Width, Visible, ColFind, ColFormat) VALUES ('TreeFamiglie', 2, 'Famiglie', 'DESCR', NULL, 'T', 'Famiglia', 25, 1, 1, NULL);
INSERT INTO GridCols (Grid, [Order], [Table], [Field], Alias, ColType, Caption, Width, Visible, ColFind, ColFormat) VALUES ('TreeFamiglie', 3, 'Famiglie', 'UserLevel', NULL, 'T', 'Livello', 2, 0, 0, NULL);
INSERT INTO GridCols (Grid, [Order], [Table], [Field], Alias, ColType, Caption, Width, Visible, ColFind, ColFormat) VALUES ('TreeGruppi', 1, NULL, 'CODE', NULL, 'T', 'Codice', 5, 1, 1, NULL);
INSERT INTO GridCols (Grid, [Order], [Table], [Field], Alias, ColType, Caption, Width, Visible, ColFind, ColFormat) VALUES ('TreeGruppi', 2, NULL, 'DESCRIZ', NULL, 'T', 'Gruppo', 25, 1, 1, NULL);
INSERT INTO GridCols (Grid, [Order], [Table], [Field], Alias, ColType, Caption, Width, Visible, ColFind, ColFormat) VALUES ('TreeMateriali', 1, NULL, 'Codice', NULL, 'T', 'Codice', 5, 1, 1, NULL);
INSERT INTO GridCols (Grid, [Order], [Table], [Field], Alias, ColType, Caption, Width, Visible, ColFind, ColFormat) VALUES ('TreeMateriali', 2, NULL, 'Descrizione', NULL, 'T', 'Materiale', 25, 1, 1, NULL);
INSERT INTO GridCols (Grid, [Order], [Table], [Field], Alias, ColType, Caption, Width, Visible, ColFind, ColFormat) VALUES ('TreeMateriali', 3, NULL, 'ObjIcon', NULL, 'I', 'Icona', 2, 0, 0, NULL);
-- The navigation tree: Catalogo (root) > Famiglie (data: families) > Famiglia\CODE (data:
-- groups) > Gruppo\CODE (data: materials) > Materiale\Codice; static nodes with user levels.
INSERT INTO Node (Node, ObjType, ObjIcon, ObjName, Caption, Type, UserLevel) VALUES ('Catalogo', NULL, 'Job', NULL, 'Catalogo dei materiali', 0, NULL);
INSERT INTO Node (Node, ObjType, ObjIcon, ObjName, Caption, Type, UserLevel) VALUES ('Famiglie', 'Tree', 'Cartella', 'TreeFamiglie', 'Famiglie di materiali', 0, '');
INSERT INTO Node (Node, ObjType, ObjIcon, ObjName, Caption, Type, UserLevel) VALUES ('Famiglia', 'Tree', 'Famiglia', 'TreeGruppi', 'Famiglia', 1, NULL);
INSERT INTO Node (Node, ObjType, ObjIcon, ObjName, Caption, Type, UserLevel) VALUES ('Gruppo', 'Tree', 'Gruppo', 'TreeMateriali', '.', 1, NULL);
INSERT INTO Node (Node, ObjType, ObjIcon, ObjName, Caption, Type, UserLevel) VALUES ('Materiale', NULL, 'Materiale', NULL, 'Materiale', 1, NULL);
INSERT INTO Node (Node, ObjType, ObjIcon, ObjName, Caption, Type, UserLevel) VALUES ('Pannelli', NULL, 'Pannello', NULL, 'Pannelli radianti', 0, NULL);
INSERT INTO Node (Node, ObjType, ObjIcon, ObjName, Caption, Type, UserLevel) VALUES ('Note', NULL, 'Nota', NULL, 'Note di catalogo', 0, 'A');
INSERT INTO Node (Node, ObjType, ObjIcon, ObjName, Caption, Type, UserLevel) VALUES ('Riservato', NULL, 'Nota', NULL, 'Dati dell''amministratore', 0, '@');
INSERT INTO Node (Node, ObjType, ObjIcon, ObjName, Caption, Type, UserLevel) VALUES ('Vuoto', 'Tree', 'Cartella', 'TreeMateriali', 'Materiali senza gruppo', 0, NULL);
INSERT INTO Node (Node, ObjType, ObjIcon, ObjName, Caption, Type, UserLevel) VALUES ('SenzaChiavi', 'Tree', 'Cartella', 'TreeMateriali', 'Materiali senza opzioni K', 0, NULL);
INSERT INTO Node (Node, ObjType, ObjIcon, ObjName, Caption, Type, UserLevel) VALUES ('Prova', NULL, NULL, NULL, 'Opzioni W di ogni tipo', 0, NULL);
INSERT INTO Tree (Node, Parent) VALUES ('Famiglie', 'Catalogo');
INSERT INTO Tree (Node, Parent) VALUES ('Pannelli', 'Catalogo');
INSERT INTO Tree (Node, Parent) VALUES ('Note', 'Catalogo');
INSERT INTO Tree (Node, Parent) VALUES ('Riservato', 'Catalogo');
INSERT INTO Tree (Node, Parent) VALUES ('Vuoto', 'Catalogo');
INSERT INTO Tree (Node, Parent) VALUES ('SenzaChiavi', 'Catalogo');
INSERT INTO Tree (Node, Parent) VALUES ('Famiglia', 'Famiglie');
INSERT INTO Tree (Node, Parent) VALUES ('Gruppo', 'Famiglia');
INSERT INTO Tree (Node, Parent) VALUES ('Materiale', 'Gruppo');
INSERT INTO Tree (Node, Parent) VALUES ('Materiale', 'Vuoto');
INSERT INTO Tree (Node, Parent) VALUES ('Materiale', 'SenzaChiavi');
INSERT INTO Grid (Grid, Source, [Order], Connect) VALUES ('TreeFamiglie', 'Famiglie', 'CODE', 1);
INSERT INTO Grid (Grid, Source, [Order], Connect) VALUES ('TreeGruppi', 'Gruppi', 'CODE', 1);
INSERT INTO Grid (Grid, Source, [Order], Connect) VALUES ('TreeMateriali', 'Materiali', 'Codice', 1);
INSERT INTO TreeOpt (Parent, Node, Option, [Order], Campo, Tipo, Valore) VALUES ('Catalogo', 'Famiglie', 'K', 1, 'CODE', NULL, 'DESCR');
INSERT INTO TreeOpt (Parent, Node, Option, [Order], Campo, Tipo, Valore) VALUES ('Famiglie', 'Famiglia', 'K', 1, 'CODE', NULL, 'DESCRIZ');
INSERT INTO TreeOpt (Parent, Node, Option, [Order], Campo, Tipo, Valore) VALUES ('Famiglie', 'Famiglia', 'W', 1, 'IDFAMIGLIA', 'N', '0');
INSERT INTO TreeOpt (Parent, Node, Option, [Order], Campo, Tipo, Valore) VALUES ('Famiglia', 'Gruppo', 'K', 1, 'Codice', NULL, 'Descrizione');
INSERT INTO TreeOpt (Parent, Node, Option, [Order], Campo, Tipo, Valore) VALUES ('Famiglia', 'Gruppo', 'W', 1, NULL, 'N', NULL);
INSERT INTO TreeOpt (Parent, Node, Option, [Order], Campo, Tipo, Valore) VALUES ('Famiglia', 'Gruppo', 'W', 2, 'Gruppo', 'N', '0');
INSERT INTO TreeOpt (Parent, Node, Option, [Order], Campo, Tipo, Valore) VALUES ('Catalogo', 'Vuoto', 'K', 1, 'Codice', NULL, 'Descrizione');
INSERT INTO TreeOpt (Parent, Node, Option, [Order], Campo, Tipo, Valore) VALUES ('Catalogo', 'Vuoto', 'W', 1, 'Gruppo', 'N', '-1');
-- WHERE options of every type: D date, N number, T text, X raw condition, and a code that keeps the previous type.
INSERT INTO TreeOpt (Parent, Node, Option, [Order], Campo, Tipo, Valore) VALUES ('Catalogo', 'Prova', 'W', 1, 'DataAgg', 'D', '01/06/2024');
INSERT INTO TreeOpt (Parent, Node, Option, [Order], Campo, Tipo, Valore) VALUES ('Catalogo', 'Prova', 'W', 2, 'Gruppo', 'N', '11');
INSERT INTO TreeOpt (Parent, Node, Option, [Order], Campo, Tipo, Valore) VALUES ('Catalogo', 'Prova', 'W', 3, 'Descrizione', 'T', 'Mattone d''epoca');
INSERT INTO TreeOpt (Parent, Node, Option, [Order], Campo, Tipo, Valore) VALUES ('Catalogo', 'Prova', 'W', 4, 'Conduttivita <', 'X', '0.5');
INSERT INTO TreeOpt (Parent, Node, Option, [Order], Campo, Tipo, Valore) VALUES ('Catalogo', 'Prova', 'W', 5, 'Codice', '?', '1101');
-- Data from the sample catalogue.
INSERT INTO Famiglie (CODE, DESCR, USO, UserLevel) VALUES (1, 'Laterizi', 'Murature e tramezzi', NULL);
INSERT INTO Famiglie (CODE, DESCR, USO, UserLevel) VALUES (2, 'Calcestruzzi', 'Strutture e murature', NULL);
INSERT INTO Famiglie (CODE, DESCR, USO, UserLevel) VALUES (3, 'Isolanti', 'Isolamento termico e acustico', NULL);
INSERT INTO Famiglie (CODE, DESCR, USO, UserLevel) VALUES (4, 'Intonaci e malte', 'Intonaci e sottofondi', NULL);
INSERT INTO Famiglie (CODE, DESCR, USO, UserLevel) VALUES (5, 'Legno', 'Strutture e pannelli', NULL);
INSERT INTO Famiglie (CODE, DESCR, USO, UserLevel) VALUES (6, 'Pietre naturali e inerti', 'Murature e riempimenti', NULL);
INSERT INTO Famiglie (CODE, DESCR, USO, UserLevel) VALUES (7, 'Pavimenti e rivestimenti', 'Finiture di pavimenti e pareti', NULL);
INSERT INTO Famiglie (CODE, DESCR, USO, UserLevel) VALUES (8, 'Metalli e vari', 'Lamiere, membrane e vetri', 'B');
INSERT INTO Gruppi (IDFAMIGLIA, CODE, DESCRIZ, NORMAUNI, DATAAGG) VALUES (1, 11, 'Mattoni pieni e semipieni', 'UNI EN 1745', #03/12/2024#);
INSERT INTO Gruppi (IDFAMIGLIA, CODE, DESCRIZ, NORMAUNI, DATAAGG) VALUES (1, 12, 'Laterizi forati e tramezze', 'UNI 10355', #03/12/2024#);
INSERT INTO Gruppi (IDFAMIGLIA, CODE, DESCRIZ, NORMAUNI, DATAAGG) VALUES (1, 13, 'Blocchi in laterizio alveolato', 'UNI EN 1745', #05/20/2024#);
INSERT INTO Gruppi (IDFAMIGLIA, CODE, DESCRIZ, NORMAUNI, DATAAGG) VALUES (2, 21, 'Calcestruzzi ordinari e armati', 'UNI EN ISO 10456', #03/12/2024#);
INSERT INTO Gruppi (IDFAMIGLIA, CODE, DESCRIZ, NORMAUNI, DATAAGG) VALUES (2, 22, 'Calcestruzzi alleggeriti e cellulari', 'UNI EN 1745', #03/12/2024#);
INSERT INTO Gruppi (IDFAMIGLIA, CODE, DESCRIZ, NORMAUNI, DATAAGG) VALUES (2, 23, 'Blocchi in calcestruzzo', 'UNI EN 1745', #05/20/2024#);
INSERT INTO Gruppi (IDFAMIGLIA, CODE, DESCRIZ, NORMAUNI, DATAAGG) VALUES (3, 31, 'Isolanti espansi e cellulari', 'UNI 10351', #04/08/2024#);
INSERT INTO Gruppi (IDFAMIGLIA, CODE, DESCRIZ, NORMAUNI, DATAAGG) VALUES (3, 32, 'Isolanti minerali fibrosi', 'UNI 10351', #04/08/2024#);
INSERT INTO Gruppi (IDFAMIGLIA, CODE, DESCRIZ, NORMAUNI, DATAAGG) VALUES (3, 33, 'Isolanti di origine naturale', 'UNI 10351', #04/08/2024#);
INSERT INTO Gruppi (IDFAMIGLIA, CODE, DESCRIZ, NORMAUNI, DATAAGG) VALUES (3, 34, 'Isolanti per pannelli radianti', 'UNI EN 13163', #06/03/2024#);
INSERT INTO Gruppi (IDFAMIGLIA, CODE, DESCRIZ, NORMAUNI, DATAAGG) VALUES (4, 41, 'Intonaci', 'UNI EN ISO 10456', #03/12/2024#);
INSERT INTO Gruppi (IDFAMIGLIA, CODE, DESCRIZ, NORMAUNI, DATAAGG) VALUES (4, 42, 'Malte e massetti', 'UNI EN 1745', #03/12/2024#);
INSERT INTO Gruppi (IDFAMIGLIA, CODE, DESCRIZ, NORMAUNI, DATAAGG) VALUES (4, 43, 'Lastre e blocchi in gesso', 'UNI EN ISO 10456', #03/12/2024#);
INSERT INTO Gruppi (IDFAMIGLIA, CODE, DESCRIZ, NORMAUNI, DATAAGG) VALUES (5, 51, 'Legno massiccio', 'UNI EN ISO 10456', #03/12/2024#);
INSERT INTO Gruppi (IDFAMIGLIA, CODE, DESCRIZ, NORMAUNI, DATAAGG) VALUES (5, 52, 'Pannelli a base di legno', 'UNI EN ISO 10456', #03/12/2024#);
INSERT INTO Gruppi (IDFAMIGLIA, CODE, DESCRIZ, NORMAUNI, DATAAGG) VALUES (6, 61, 'Pietre naturali', 'UNI EN ISO 10456', #03/12/2024#);
INSERT INTO Gruppi (IDFAMIGLIA, CODE, DESCRIZ, NORMAUNI, DATAAGG) VALUES (6, 62, 'Terreni e inerti sciolti', 'UNI EN ISO 10456', #03/12/2024#);
INSERT INTO Gruppi (IDFAMIGLIA, CODE, DESCRIZ, NORMAUNI, DATAAGG) VALUES (7, 71, 'Rivestimenti ceramici e lapidei', 'UNI EN ISO 10456', #03/12/2024#);
INSERT INTO Gruppi (IDFAMIGLIA, CODE, DESCRIZ, NORMAUNI, DATAAGG) VALUES (7, 72, 'Pavimenti in legno e resilienti', 'UNI EN ISO 10456', #03/12/2024#);
INSERT INTO Gruppi (IDFAMIGLIA, CODE, DESCRIZ, NORMAUNI, DATAAGG) VALUES (8, 81, 'Metalli', 'UNI EN ISO 10456', #03/12/2024#);
INSERT INTO Gruppi (IDFAMIGLIA, CODE, DESCRIZ, NORMAUNI, DATAAGG) VALUES (8, 82, 'Membrane e barriere al vapore', 'UNI EN ISO 10456', #03/12/2024#);
INSERT INTO Gruppi (IDFAMIGLIA, CODE, DESCRIZ, NORMAUNI, DATAAGG) VALUES (8, 83, 'Vetro e materie plastiche', 'UNI EN ISO 10456', #03/12/2024#);
INSERT INTO Materiali (Codice, Famiglia, Gruppo, Descrizione, Conduttivita, Scostamento, MassaVol, DataAgg, Note, ObjIcon, ObjCheck) VALUES ('1101', 1, 11, 'Mattone pieno in laterizio (1800 kg/m³)', 0.58, 0.080, 1800, #03/12/2024#, 'Riferimento per l''intonaco esterno', '', True);
INSERT INTO Materiali (Codice, Famiglia, Gruppo, Descrizione, Conduttivita, Scostamento, MassaVol, DataAgg, Note, ObjIcon, ObjCheck) VALUES ('1102', 1, 11, 'Mattone pieno faccia a vista (1600 kg/m³)', 0.50, 0.000, 1600, #03/12/2024#, 'Faccia a vista:' & Chr(9) & 'posa a una testa', '', True);
INSERT INTO Materiali (Codice, Famiglia, Gruppo, Descrizione, Conduttivita, Scostamento, MassaVol, DataAgg, Note, ObjIcon, ObjCheck) VALUES ('1103', 1, 11, 'Mattone semipieno foratura 45% sp. 120 mm', 0.462, -0.038, 1250, #03/12/2024#, 'Prima riga' & Chr(13) & Chr(10) & 'seconda riga', '', True);
INSERT INTO Materiali (Codice, Famiglia, Gruppo, Descrizione, Conduttivita, Scostamento, MassaVol, DataAgg, Note, ObjIcon, ObjCheck) VALUES ('1104', 1, 11, 'Mattone pieno in laterizio tenero (1400 kg/m³)', 0.42, -0.080, 1400, #03/12/2024#, 'Riga con a capo' & Chr(10) & 'solo LF', '', True);
INSERT INTO Materiali (Codice, Famiglia, Gruppo, Descrizione, Conduttivita, Scostamento, MassaVol, DataAgg, Note, ObjIcon, ObjCheck) VALUES ('1201', 1, 12, 'Mattone forato sp. 80 mm', 0.400, -0.100, 720, NULL, NULL, '', True);
INSERT INTO Materiali (Codice, Famiglia, Gruppo, Descrizione, Conduttivita, Scostamento, MassaVol, DataAgg, Note, ObjIcon, ObjCheck) VALUES ('1202', 1, 12, 'Mattone forato sp. 100 mm', 0.400, -0.100, 700, #03/12/2024#, NULL, '', True);
INSERT INTO Materiali (Codice, Famiglia, Gruppo, Descrizione, Conduttivita, Scostamento, MassaVol, DataAgg, Note, ObjIcon, ObjCheck) VALUES ('1203', 1, 12, 'Mattone forato sp. 120 mm', 0.387, -0.113, 680, #03/12/2024#, NULL, '', True);
INSERT INTO Materiali (Codice, Famiglia, Gruppo, Descrizione, Conduttivita, Scostamento, MassaVol, DataAgg, Note, ObjIcon, ObjCheck) VALUES ('1204', 1, 12, 'Blocco forato sp. 200 mm', 0.435, -0.065, 650, #03/12/2024#, NULL, '', True);
INSERT INTO Materiali (Codice, Famiglia, Gruppo, Descrizione, Conduttivita, Scostamento, MassaVol, DataAgg, Note, ObjIcon, ObjCheck) VALUES ('1205', 1, 12, 'Blocco forato da tamponamento sp. 250 mm', 0.446, -0.054, 650, #03/12/2024#, NULL, '', True);
INSERT INTO Materiali (Codice, Famiglia, Gruppo, Descrizione, Conduttivita, Scostamento, MassaVol, DataAgg, Note, ObjIcon, ObjCheck) VALUES ('1301', 1, 13, 'Blocco alveolato portante sp. 250 mm (foratura 45%)', 0.269, -0.231, 850, #05/20/2024#, NULL, '', True);
INSERT INTO Materiali (Codice, Famiglia, Gruppo, Descrizione, Conduttivita, Scostamento, MassaVol, DataAgg, Note, ObjIcon, ObjCheck) VALUES ('1302', 1, 13, 'Blocco alveolato portante sp. 300 mm (foratura 45%)', 0.250, -0.250, 800, #05/20/2024#, NULL, '', True);
INSERT INTO Materiali (Codice, Famiglia, Gruppo, Descrizione, Conduttivita, Scostamento, MassaVol, DataAgg, Note, ObjIcon, ObjCheck) VALUES ('1303', 1, 13, 'Blocco alveolato tamponamento sp. 380 mm (foratura 55%)', 0.190, -0.310, 650, #05/20/2024#, NULL, '', True);
INSERT INTO Materiali (Codice, Famiglia, Gruppo, Descrizione, Conduttivita, Scostamento, MassaVol, DataAgg, Note, ObjIcon, ObjCheck) VALUES ('1304', 1, 13, 'Blocco alveolato rettificato con isolante sp. 400 mm', 0.100, -0.400, 620, #05/20/2024#, NULL, '', True);
INSERT INTO Materiali (Codice, Famiglia, Gruppo, Descrizione, Conduttivita, Scostamento, MassaVol, DataAgg, Note, ObjIcon, ObjCheck) VALUES ('2101', 2, 21, 'Calcestruzzo di media densità (1800 kg/m³)', 1.15, 0.650, 1800, #03/12/2024#, NULL, '', True);
INSERT INTO Materiali (Codice, Famiglia, Gruppo, Descrizione, Conduttivita, Scostamento, MassaVol, DataAgg, Note, ObjIcon, ObjCheck) VALUES ('2102', 2, 21, 'Calcestruzzo di media densità (2000 kg/m³)', 1.35, 0.850, 2000, #03/12/2024#, NULL, '', True);
INSERT INTO Materiali (Codice, Famiglia, Gruppo, Descrizione, Conduttivita, Scostamento, MassaVol, DataAgg, Note, ObjIcon, ObjCheck) VALUES ('2103', 2, 21, 'Calcestruzzo di media densità (2200 kg/m³)', 1.65, 1.150, 2200, #03/12/2024#, NULL, '', True);
INSERT INTO Materiali (Codice, Famiglia, Gruppo, Descrizione, Conduttivita, Scostamento, MassaVol, DataAgg, Note, ObjIcon, ObjCheck) VALUES ('2104', 2, 21, 'Calcestruzzo ad alta densità (2400 kg/m³)', 2.00, 1.500, 2400, #03/12/2024#, NULL, '', True);
INSERT INTO Materiali (Codice, Famiglia, Gruppo, Descrizione, Conduttivita, Scostamento, MassaVol, DataAgg, Note, ObjIcon, ObjCheck) VALUES ('2105', 2, 21, 'Calcestruzzo armato (1% di acciaio)', 2.30, 1.800, 2300, #03/12/2024#, NULL, '', True);
INSERT INTO Materiali (Codice, Famiglia, Gruppo, Descrizione, Conduttivita, Scostamento, MassaVol, DataAgg, Note, ObjIcon, ObjCheck) VALUES ('2106', 2, 21, 'Calcestruzzo armato (2% di acciaio)', 2.50, 2.000, 2400, #03/12/2024#, NULL, '', True);
INSERT INTO Materiali (Codice, Famiglia, Gruppo, Descrizione, Conduttivita, Scostamento, MassaVol, DataAgg, Note, ObjIcon, ObjCheck) VALUES ('2201', 2, 22, 'Calcestruzzo di argilla espansa (1000 kg/m³)', 0.35, -0.150, 1000, #03/12/2024#, NULL, '', True);
INSERT INTO Materiali (Codice, Famiglia, Gruppo, Descrizione, Conduttivita, Scostamento, MassaVol, DataAgg, Note, ObjIcon, ObjCheck) VALUES ('2202', 2, 22, 'Calcestruzzo alleggerito strutturale (1600 kg/m³)', 0.70, 0.200, 1600, #03/12/2024#, NULL, '', True);
INSERT INTO Materiali (Codice, Famiglia, Gruppo, Descrizione, Conduttivita, Scostamento, MassaVol, DataAgg, Note, ObjIcon, ObjCheck) VALUES ('2203', 2, 22, 'Calcestruzzo cellulare autoclavato (500 kg/m³)', 0.13, -0.370, 500, #03/12/2024#, NULL, '', True);
INSERT INTO Materiali (Codice, Famiglia, Gruppo, Descrizione, Conduttivita, Scostamento, MassaVol, DataAgg, Note, ObjIcon, ObjCheck) VALUES ('2301', 2, 23, 'Blocco cavo in calcestruzzo sp. 200 mm', 1.000, 0.500, 1150, #05/20/2024#, NULL, '', True);
INSERT INTO Materiali (Codice, Famiglia, Gruppo, Descrizione, Conduttivita, Scostamento, MassaVol, DataAgg, Note, ObjIcon, ObjCheck) VALUES ('2302', 2, 23, 'Blocco in calcestruzzo di argilla espansa sp. 250 mm', 0.313, -0.187, 850, #05/20/2024#, NULL, '', True);
INSERT INTO Materiali (Codice, Famiglia, Gruppo, Descrizione, Conduttivita, Scostamento, MassaVol, DataAgg, Note, ObjIcon, ObjCheck) VALUES ('2303', 2, 23, 'Blocco in calcestruzzo cellulare sp. 300 mm', 0.130, -0.370, 500, #05/20/2024#, NULL, '', True);
INSERT INTO Materiali (Codice, Famiglia, Gruppo, Descrizione, Conduttivita, Scostamento, MassaVol, DataAgg, Note, ObjIcon, ObjCheck) VALUES ('3101', 3, 31, 'Polistirene espanso sinterizzato EPS 100 (20 kg/m³)', 0.040, -0.460, 20, #04/08/2024#, NULL, '', True);
INSERT INTO Materiali (Codice, Famiglia, Gruppo, Descrizione, Conduttivita, Scostamento, MassaVol, DataAgg, Note, ObjIcon, ObjCheck) VALUES ('3102', 3, 31, 'Polistirene espanso con grafite (18 kg/m³)', 0.034, -0.466, 18, #04/08/2024#, NULL, '', True);
INSERT INTO Materiali (Codice, Famiglia, Gruppo, Descrizione, Conduttivita, Scostamento, MassaVol, DataAgg, Note, ObjIcon, ObjCheck) VALUES ('3103', 3, 31, 'Polistirene espanso EPS 200 per pavimenti (30 kg/m³)', 0.036, -0.464, 30, #04/08/2024#, NULL, '', True);
INSERT INTO Materiali (Codice, Famiglia, Gruppo, Descrizione, Conduttivita, Scostamento, MassaVol, DataAgg, Note, ObjIcon, ObjCheck) VALUES ('3104', 3, 31, 'Polistirene estruso XPS (33 kg/m³)', 0.036, -0.464, 33, #04/08/2024#, NULL, '', True);
INSERT INTO Materiali (Codice, Famiglia, Gruppo, Descrizione, Conduttivita, Scostamento, MassaVol, DataAgg, Note, ObjIcon, ObjCheck) VALUES ('3105', 3, 31, 'Poliuretano espanso rigido PUR (35 kg/m³)', 0.027, -0.473, 35, #04/08/2024#, NULL, '', True);
INSERT INTO Materiali (Codice, Famiglia, Gruppo, Descrizione, Conduttivita, Scostamento, MassaVol, DataAgg, Note, ObjIcon, ObjCheck) VALUES ('3106', 3, 31, 'Vetro cellulare in lastre (115 kg/m³)', 0.043, -0.457, 115, #04/08/2024#, NULL, '', True);
INSERT INTO Materiali (Codice, Famiglia, Gruppo, Descrizione, Conduttivita, Scostamento, MassaVol, DataAgg, Note, ObjIcon, ObjCheck) VALUES ('3107', 3, 31, 'Polistirene espanso sinterizzato EPS 80 (15 kg/m³)   ', 0.041, -0.459, 15, #04/08/2024#, NULL, '', False);
INSERT INTO Materiali (Codice, Famiglia, Gruppo, Descrizione, Conduttivita, Scostamento, MassaVol, DataAgg, Note, ObjIcon, ObjCheck) VALUES ('3201', 3, 32, 'Lana di roccia pannello rigido (100 kg/m³)', 0.040, -0.460, 100, #04/08/2024#, NULL, '', True);
INSERT INTO Materiali (Codice, Famiglia, Gruppo, Descrizione, Conduttivita, Scostamento, MassaVol, DataAgg, Note, ObjIcon, ObjCheck) VALUES ('3202', 3, 32, 'Lana di roccia pannello semirigido (40 kg/m³)', 0.041, -0.459, 40, #04/08/2024#, NULL, '', True);
INSERT INTO Materiali (Codice, Famiglia, Gruppo, Descrizione, Conduttivita, Scostamento, MassaVol, DataAgg, Note, ObjIcon, ObjCheck) VALUES ('3203', 3, 32, 'Lana di vetro in feltro (15 kg/m³)', 0.044, -0.456, 15, #04/08/2024#, NULL, '', True);
INSERT INTO Materiali (Codice, Famiglia, Gruppo, Descrizione, Conduttivita, Scostamento, MassaVol, DataAgg, Note, ObjIcon, ObjCheck) VALUES ('3204', 3, 32, 'Lana di vetro in pannello (30 kg/m³)', 0.037, -0.463, 30, #04/08/2024#, NULL, '', True);
INSERT INTO Materiali (Codice, Famiglia, Gruppo, Descrizione, Conduttivita, Scostamento, MassaVol, DataAgg, Note, ObjIcon, ObjCheck) VALUES ('3301', 3, 33, 'Pannello in fibra di legno (160 kg/m³)', 0.044, -0.456, 160, #04/08/2024#, NULL, '', True);
INSERT INTO Materiali (Codice, Famiglia, Gruppo, Descrizione, Conduttivita, Scostamento, MassaVol, DataAgg, Note, ObjIcon, ObjCheck) VALUES ('3302', 3, 33, 'Pannello in sughero espanso (110 kg/m³)', 0.044, -0.456, 110, #04/08/2024#, NULL, '', True);
INSERT INTO Materiali (Codice, Famiglia, Gruppo, Descrizione, Conduttivita, Scostamento, MassaVol, DataAgg, Note, ObjIcon, ObjCheck) VALUES ('3303', 3, 33, 'Pannello in fibra di canapa (40 kg/m³)', 0.045, -0.455, 40, #04/08/2024#, NULL, '', True);
INSERT INTO Materiali (Codice, Famiglia, Gruppo, Descrizione, Conduttivita, Scostamento, MassaVol, DataAgg, Note, ObjIcon, ObjCheck) VALUES ('3304', 3, 33, 'Fibra di cellulosa sfusa insufflata (50 kg/m³)', 0.043, -0.457, 50, #04/08/2024#, NULL, '', True);
INSERT INTO Materiali (Codice, Famiglia, Gruppo, Descrizione, Conduttivita, Scostamento, MassaVol, DataAgg, Note, ObjIcon, ObjCheck) VALUES ('3305', 3, 33, 'Pannello in lana di legno mineralizzata (400 kg/m³)', 0.077, -0.423, 400, #04/08/2024#, NULL, '', True);
INSERT INTO Materiali (Codice, Famiglia, Gruppo, Descrizione, Conduttivita, Scostamento, MassaVol, DataAgg, Note, ObjIcon, ObjCheck) VALUES ('3306', 3, 33, 'Pannello in fibra di kenaf (dati incompleti)', 0, -0.500, 50, #04/08/2024#, NULL, '', True);
INSERT INTO Materiali (Codice, Famiglia, Gruppo, Descrizione, Conduttivita, Scostamento, MassaVol, DataAgg, Note, ObjIcon, ObjCheck) VALUES ('3401', 3, 34, 'EPS 200 sagomato a bugne per pannelli radianti', 0.036, -0.464, 30, #06/03/2024#, NULL, 'Pannello', True);
INSERT INTO Materiali (Codice, Famiglia, Gruppo, Descrizione, Conduttivita, Scostamento, MassaVol, DataAgg, Note, ObjIcon, ObjCheck) VALUES ('3402', 3, 34, 'EPS con grafite sagomato a bugne per pannelli radianti', 0.033, -0.467, 30, #06/03/2024#, NULL, 'Pannello', True);
INSERT INTO Materiali (Codice, Famiglia, Gruppo, Descrizione, Conduttivita, Scostamento, MassaVol, DataAgg, Note, ObjIcon, ObjCheck) VALUES ('3403', 3, 34, 'EPS 200 piano con guide per pannelli radianti', 0.037, -0.463, 30, #06/03/2024#, NULL, 'Pannello', True);
INSERT INTO Materiali (Codice, Famiglia, Gruppo, Descrizione, Conduttivita, Scostamento, MassaVol, DataAgg, Note, ObjIcon, ObjCheck) VALUES ('3404', 3, 34, 'EPS a bugne accoppiato a strato fonoisolante', 0.039, -0.461, 28, #06/03/2024#, NULL, 'Pannello', True);
INSERT INTO Materiali (Codice, Famiglia, Gruppo, Descrizione, Conduttivita, Scostamento, MassaVol, DataAgg, Note, ObjIcon, ObjCheck) VALUES ('3405', 3, 34, 'Fibra di legno ad alta densità per sistemi a secco', 0.051, -0.449, 230, #06/03/2024#, NULL, 'Pannello', True);
INSERT INTO Materiali (Codice, Famiglia, Gruppo, Descrizione, Conduttivita, Scostamento, MassaVol, DataAgg, Note, ObjIcon, ObjCheck) VALUES ('4101', 4, 41, 'Intonaco di calce e sabbia', 0.80, 0.300, 1600, #03/12/2024#, NULL, '', True);
INSERT INTO Materiali (Codice, Famiglia, Gruppo, Descrizione, Conduttivita, Scostamento, MassaVol, DataAgg, Note, ObjIcon, ObjCheck) VALUES ('4102', 4, 41, 'Intonaco di cemento e sabbia', 1.00, 0.500, 1800, #03/12/2024#, NULL, '', True);
INSERT INTO Materiali (Codice, Famiglia, Gruppo, Descrizione, Conduttivita, Scostamento, MassaVol, DataAgg, Note, ObjIcon, ObjCheck) VALUES ('4103', 4, 41, 'Intonaco di gesso', 0.40, -0.100, 1000, #03/12/2024#, NULL, '', True);
INSERT INTO Materiali (Codice, Famiglia, Gruppo, Descrizione, Conduttivita, Scostamento, MassaVol, DataAgg, Note, ObjIcon, ObjCheck) VALUES ('4104', 4, 41, 'Intonaco di gesso e sabbia', 0.57, 0.070, 1300, #03/12/2024#, NULL, '', True);
INSERT INTO Materiali (Codice, Famiglia, Gruppo, Descrizione, Conduttivita, Scostamento, MassaVol, DataAgg, Note, ObjIcon, ObjCheck) VALUES ('4105', 4, 41, 'Intonaco isolante a base di gesso', 0.18, -0.320, 600, #03/12/2024#, NULL, '', True);
INSERT INTO Materiali (Codice, Famiglia, Gruppo, Descrizione, Conduttivita, Scostamento, MassaVol, DataAgg, Note, ObjIcon, ObjCheck) VALUES ('4106', 4, 41, 'Intonaco termoisolante alleggerito (dati incompleti)', 0.090, -0.410, NULL, #03/12/2024#, NULL, '', True);
INSERT INTO Materiali (Codice, Famiglia, Gruppo, Descrizione, Conduttivita, Scostamento, MassaVol, DataAgg, Note, ObjIcon, ObjCheck) VALUES ('4201', 4, 42, 'Malta di calce o calce-cemento per muratura', 0.90, 0.400, 1800, #03/12/2024#, NULL, '', True);
INSERT INTO Materiali (Codice, Famiglia, Gruppo, Descrizione, Conduttivita, Scostamento, MassaVol, DataAgg, Note, ObjIcon, ObjCheck) VALUES ('4202', 4, 42, 'Massetto in sabbia e cemento', 1.40, 0.900, 2000, #03/12/2024#, NULL, '', True);
INSERT INTO Materiali (Codice, Famiglia, Gruppo, Descrizione, Conduttivita, Scostamento, MassaVol, DataAgg, Note, ObjIcon, ObjCheck) VALUES ('4203', 4, 42, 'Massetto alleggerito con perle di EPS (400 kg/m³)', 0.12, -0.380, 400, #03/12/2024#, NULL, '', True);
INSERT INTO Materiali (Codice, Famiglia, Gruppo, Descrizione, Conduttivita, Scostamento, MassaVol, DataAgg, Note, ObjIcon, ObjCheck) VALUES ('4301', 4, 43, 'Lastra in cartongesso sp. 12,5 mm', 0.21, -0.290, 700, #03/12/2024#, NULL, '', True);
INSERT INTO Materiali (Codice, Famiglia, Gruppo, Descrizione, Conduttivita, Scostamento, MassaVol, DataAgg, Note, ObjIcon, ObjCheck) VALUES ('4302', 4, 43, 'Lastra in cartongesso ad alta densità sp. 15 mm', 0.25, -0.250, 900, #03/12/2024#, NULL, '', True);
INSERT INTO Materiali (Codice, Famiglia, Gruppo, Descrizione, Conduttivita, Scostamento, MassaVol, DataAgg, Note, ObjIcon, ObjCheck) VALUES ('4303', 4, 43, 'Blocco in gesso pieno sp. 80 mm', 0.43, -0.070, 1200, #03/12/2024#, NULL, '', True);
INSERT INTO Materiali (Codice, Famiglia, Gruppo, Descrizione, Conduttivita, Scostamento, MassaVol, DataAgg, Note, ObjIcon, ObjCheck) VALUES ('5101', 5, 51, 'Legno di conifera (450 kg/m³)', 0.12, -0.380, 450, #03/12/2024#, NULL, '', True);
INSERT INTO Materiali (Codice, Famiglia, Gruppo, Descrizione, Conduttivita, Scostamento, MassaVol, DataAgg, Note, ObjIcon, ObjCheck) VALUES ('5102', 5, 51, 'Legno di conifera (500 kg/m³)', 0.13, -0.370, 500, #03/12/2024#, NULL, '', True);
INSERT INTO Materiali (Codice, Famiglia, Gruppo, Descrizione, Conduttivita, Scostamento, MassaVol, DataAgg, Note, ObjIcon, ObjCheck) VALUES ('5103', 5, 51, 'Legno di latifoglia (700 kg/m³)', 0.18, -0.320, 700, #03/12/2024#, NULL, '', True);
INSERT INTO Materiali (Codice, Famiglia, Gruppo, Descrizione, Conduttivita, Scostamento, MassaVol, DataAgg, Note, ObjIcon, ObjCheck) VALUES ('5201', 5, 52, 'Pannello OSB sp. 18 mm', 0.13, -0.370, 650, #03/12/2024#, NULL, '', True);
INSERT INTO Materiali (Codice, Famiglia, Gruppo, Descrizione, Conduttivita, Scostamento, MassaVol, DataAgg, Note, ObjIcon, ObjCheck) VALUES ('5202', 5, 52, 'Pannello di legno compensato (500 kg/m³)', 0.13, -0.370, 500, #03/12/2024#, NULL, '', True);
INSERT INTO Materiali (Codice, Famiglia, Gruppo, Descrizione, Conduttivita, Scostamento, MassaVol, DataAgg, Note, ObjIcon, ObjCheck) VALUES ('5203', 5, 52, 'Pannello di particelle di legno (600 kg/m³)', 0.14, -0.360, 600, #03/12/2024#, NULL, '', True);
INSERT INTO Materiali (Codice, Famiglia, Gruppo, Descrizione, Conduttivita, Scostamento, MassaVol, DataAgg, Note, ObjIcon, ObjCheck) VALUES ('5204', 5, 52, 'Pannello di fibra MDF (600 kg/m³)', 0.14, -0.360, 600, #03/12/2024#, NULL, '', True);
INSERT INTO Materiali (Codice, Famiglia, Gruppo, Descrizione, Conduttivita, Scostamento, MassaVol, DataAgg, Note, ObjIcon, ObjCheck) VALUES ('5205', 5, 52, 'Pannello in legno-cemento (1200 kg/m³)', 0.23, -0.270, 1200, #03/12/2024#, NULL, '', True);
INSERT INTO Materiali (Codice, Famiglia, Gruppo, Descrizione, Conduttivita, Scostamento, MassaVol, DataAgg, Note, ObjIcon, ObjCheck) VALUES ('6101', 6, 61, 'Granito', 2.8, 2.300, 2600, #03/12/2024#, NULL, '', True);
INSERT INTO Materiali (Codice, Famiglia, Gruppo, Descrizione, Conduttivita, Scostamento, MassaVol, DataAgg, Note, ObjIcon, ObjCheck) VALUES ('6102', 6, 61, 'Marmo', 3.5, 3.000, 2800, #03/12/2024#, NULL, '', True);
INSERT INTO Materiali (Codice, Famiglia, Gruppo, Descrizione, Conduttivita, Scostamento, MassaVol, DataAgg, Note, ObjIcon, ObjCheck) VALUES ('6103', 6, 61, 'Pietra calcarea dura', 1.7, 1.200, 2200, #03/12/2024#, NULL, '', True);
INSERT INTO Materiali (Codice, Famiglia, Gruppo, Descrizione, Conduttivita, Scostamento, MassaVol, DataAgg, Note, ObjIcon, ObjCheck) VALUES ('6104', 6, 61, 'Pietra calcarea tenera', 1.1, 0.600, 1800, #03/12/2024#, NULL, '', True);
INSERT INTO Materiali (Codice, Famiglia, Gruppo, Descrizione, Conduttivita, Scostamento, MassaVol, DataAgg, Note, ObjIcon, ObjCheck) VALUES ('6105', 6, 61, 'Arenaria silicea', 2.3, 1.800, 2600, #03/12/2024#, NULL, '', True);
INSERT INTO Materiali (Codice, Famiglia, Gruppo, Descrizione, Conduttivita, Scostamento, MassaVol, DataAgg, Note, ObjIcon, ObjCheck) VALUES ('6106', 6, 61, 'Pietra vulcanica porosa (tufo o lava)', 0.55, 0.050, 1600, #03/12/2024#, NULL, '', True);
INSERT INTO Materiali (Codice, Famiglia, Gruppo, Descrizione, Conduttivita, Scostamento, MassaVol, DataAgg, Note, ObjIcon, ObjCheck) VALUES ('6107', 6, 61, 'Ardesia', 2.2, 1.700, 2400, #03/12/2024#, NULL, '', True);
INSERT INTO Materiali (Codice, Famiglia, Gruppo, Descrizione, Conduttivita, Scostamento, MassaVol, DataAgg, Note, ObjIcon, ObjCheck) VALUES ('6201', 6, 62, 'Sabbia e ghiaia', 2.0, 1.500, 2000, #03/12/2024#, NULL, '', True);
INSERT INTO Materiali (Codice, Famiglia, Gruppo, Descrizione, Conduttivita, Scostamento, MassaVol, DataAgg, Note, ObjIcon, ObjCheck) VALUES ('6202', 6, 62, 'Terreno argilloso o limoso', 1.5, 1.000, 1500, #03/12/2024#, NULL, '', True);
INSERT INTO Materiali (Codice, Famiglia, Gruppo, Descrizione, Conduttivita, Scostamento, MassaVol, DataAgg, Note, ObjIcon, ObjCheck) VALUES ('6203', 6, 62, 'Argilla espansa sfusa (350 kg/m³)', 0.099, -0.401, 350, #03/12/2024#, NULL, '', True);
INSERT INTO Materiali (Codice, Famiglia, Gruppo, Descrizione, Conduttivita, Scostamento, MassaVol, DataAgg, Note, ObjIcon, ObjCheck) VALUES ('6204', 6, 62, 'Perlite espansa sfusa (90 kg/m³)', 0.055, -0.445, 90, #03/12/2024#, NULL, '', True);
INSERT INTO Materiali (Codice, Famiglia, Gruppo, Descrizione, Conduttivita, Scostamento, MassaVol, DataAgg, Note, ObjIcon, ObjCheck) VALUES ('7101', 7, 71, 'Piastrelle in ceramica sp. 10 mm', 1.3, 0.800, 2300, #03/12/2024#, NULL, '', True);
INSERT INTO Materiali (Codice, Famiglia, Gruppo, Descrizione, Conduttivita, Scostamento, MassaVol, DataAgg, Note, ObjIcon, ObjCheck) VALUES ('7102', 7, 71, 'Gres porcellanato sp. 12 mm', 1.3, 0.800, 2300, #03/12/2024#, NULL, '', True);
INSERT INTO Materiali (Codice, Famiglia, Gruppo, Descrizione, Conduttivita, Scostamento, MassaVol, DataAgg, Note, ObjIcon, ObjCheck) VALUES ('7103', 7, 71, 'Piastrelle in cotto sp. 20 mm', 1.0, 0.500, 2000, #03/12/2024#, NULL, '', True);
INSERT INTO Materiali (Codice, Famiglia, Gruppo, Descrizione, Conduttivita, Scostamento, MassaVol, DataAgg, Note, ObjIcon, ObjCheck) VALUES ('7104', 7, 71, 'Lastre di marmo sp. 20 mm', 3.5, 3.000, 2800, #03/12/2024#, NULL, '', True);
INSERT INTO Materiali (Codice, Famiglia, Gruppo, Descrizione, Conduttivita, Scostamento, MassaVol, DataAgg, Note, ObjIcon, ObjCheck) VALUES ('7201', 7, 72, 'Parquet in rovere sp. 14 mm', 0.18, -0.320, 700, #03/12/2024#, NULL, '', True);
INSERT INTO Materiali (Codice, Famiglia, Gruppo, Descrizione, Conduttivita, Scostamento, MassaVol, DataAgg, Note, ObjIcon, ObjCheck) VALUES ('7202', 7, 72, 'Parquet prefinito multistrato sp. 10 mm', 0.15, -0.350, 600, #03/12/2024#, NULL, '', True);
INSERT INTO Materiali (Codice, Famiglia, Gruppo, Descrizione, Conduttivita, Scostamento, MassaVol, DataAgg, Note, ObjIcon, ObjCheck) VALUES ('7203', 7, 72, 'Linoleum sp. 2,5 mm', 0.17, -0.330, 1200, #03/12/2024#, NULL, '', True);
INSERT INTO Materiali (Codice, Famiglia, Gruppo, Descrizione, Conduttivita, Scostamento, MassaVol, DataAgg, Note, ObjIcon, ObjCheck) VALUES ('7204', 7, 72, 'Pavimento in PVC sp. 2 mm', 0.25, -0.250, 1700, #03/12/2024#, NULL, '', True);
INSERT INTO Materiali (Codice, Famiglia, Gruppo, Descrizione, Conduttivita, Scostamento, MassaVol, DataAgg, Note, ObjIcon, ObjCheck) VALUES ('7205', 7, 72, 'Moquette tessile', 0.06, -0.440, 200, #03/12/2024#, NULL, '', True);
INSERT INTO Materiali (Codice, Famiglia, Gruppo, Descrizione, Conduttivita, Scostamento, MassaVol, DataAgg, Note, ObjIcon, ObjCheck) VALUES ('7206', 7, 72, 'Piastrelle di sughero sp. 6 mm', 0.065, -0.435, 450, #03/12/2024#, NULL, '', True);
INSERT INTO Materiali (Codice, Famiglia, Gruppo, Descrizione, Conduttivita, Scostamento, MassaVol, DataAgg, Note, ObjIcon, ObjCheck) VALUES ('8101', 8, 81, 'Acciaio', 50, 49.500, 7800, #03/12/2024#, NULL, '', True);
INSERT INTO Materiali (Codice, Famiglia, Gruppo, Descrizione, Conduttivita, Scostamento, MassaVol, DataAgg, Note, ObjIcon, ObjCheck) VALUES ('8102', 8, 81, 'Acciaio inossidabile austenitico', 17, 16.500, 7900, #03/12/2024#, NULL, '', True);
INSERT INTO Materiali (Codice, Famiglia, Gruppo, Descrizione, Conduttivita, Scostamento, MassaVol, DataAgg, Note, ObjIcon, ObjCheck) VALUES ('8103', 8, 81, 'Alluminio (leghe)', 160, 159.500, 2800, #03/12/2024#, NULL, '', True);
INSERT INTO Materiali (Codice, Famiglia, Gruppo, Descrizione, Conduttivita, Scostamento, MassaVol, DataAgg, Note, ObjIcon, ObjCheck) VALUES ('8104', 8, 81, 'Rame', 380, 379.500, 8900, #03/12/2024#, NULL, '', True);
INSERT INTO Materiali (Codice, Famiglia, Gruppo, Descrizione, Conduttivita, Scostamento, MassaVol, DataAgg, Note, ObjIcon, ObjCheck) VALUES ('8201', 8, 82, 'Membrana bituminosa sp. 4 mm', 0.23, -0.270, 1100, #03/12/2024#, NULL, '', True);
INSERT INTO Materiali (Codice, Famiglia, Gruppo, Descrizione, Conduttivita, Scostamento, MassaVol, DataAgg, Note, ObjIcon, ObjCheck) VALUES ('8202', 8, 82, 'Asfalto colato', 0.70, 0.200, 2100, #03/12/2024#, NULL, '', True);
INSERT INTO Materiali (Codice, Famiglia, Gruppo, Descrizione, Conduttivita, Scostamento, MassaVol, DataAgg, Note, ObjIcon, ObjCheck) VALUES ('8203', 8, 82, 'Barriera al vapore in polietilene sp. 0,2 mm', 0.33, -0.170, 920, #03/12/2024#, NULL, '', True);
INSERT INTO Materiali (Codice, Famiglia, Gruppo, Descrizione, Conduttivita, Scostamento, MassaVol, DataAgg, Note, ObjIcon, ObjCheck) VALUES ('8204', 8, 82, 'Membrana traspirante sottotegola (dati incompleti)', 0.22, -0.280, 300, #03/12/2024#, NULL, '', True);
INSERT INTO Materiali (Codice, Famiglia, Gruppo, Descrizione, Conduttivita, Scostamento, MassaVol, DataAgg, Note, ObjIcon, ObjCheck) VALUES ('8301', 8, 83, 'Vetro sodo-calcico', 1.00, 0.500, 2500, #03/12/2024#, NULL, '', True);
INSERT INTO Materiali (Codice, Famiglia, Gruppo, Descrizione, Conduttivita, Scostamento, MassaVol, DataAgg, Note, ObjIcon, ObjCheck) VALUES ('8302', 8, 83, 'Policarbonato compatto', 0.20, -0.300, 1200, #03/12/2024#, NULL, '', True);
INSERT INTO Pannelli (Codice, Modello, Spessore, PassoMin, PassoMax, Prezzo, Tipo, ObjIcon) VALUES ('101', 'Bugnato EPS 200 H 30+22', 30, 50, 300, 11.80, 'Bugnato', 'Pannello');
INSERT INTO Pannelli (Codice, Modello, Spessore, PassoMin, PassoMax, Prezzo, Tipo, ObjIcon) VALUES ('102', 'Bugnato EPS 200 H 50+22', 50, 50, 300, 15.40, 'Bugnato', NULL);
INSERT INTO Pannelli (Codice, Modello, Spessore, PassoMin, PassoMax, Prezzo, Tipo, ObjIcon) VALUES ('201', 'Bugnato grafitato H 20+25', 20, 50, 250, 12.90, 'Bugnato', 'Pannello');
INSERT INTO Pannelli (Codice, Modello, Spessore, PassoMin, PassoMax, Prezzo, Tipo, ObjIcon) VALUES ('202', 'Piano con guide sp. 30', 30, 100, 300, 9.60, 'Piano', NULL);
INSERT INTO Pannelli (Codice, Modello, Spessore, PassoMin, PassoMax, Prezzo, Tipo, ObjIcon) VALUES ('203', 'Bugnato fonoisolante H 32+20', 32, 50, 300, 17.50, 'Bugnato', 'Pannello');
INSERT INTO Pannelli (Codice, Modello, Spessore, PassoMin, PassoMax, Prezzo, Tipo, ObjIcon) VALUES ('301', 'A secco in fibra di legno sp. 25', 25, 150, 300, 34.00, 'Secco', NULL);
INSERT INTO Pannelli (Codice, Modello, Spessore, PassoMin, PassoMax, Prezzo, Tipo, ObjIcon) VALUES ('302', 'A secco in fibra di legno sp. 40', 40, 150, 300, 39.00, 'Secco', 'Pannello');
INSERT INTO Pannelli (Codice, Modello, Spessore, PassoMin, PassoMax, Prezzo, Tipo, ObjIcon) VALUES ('303', 'Ribassato piano sp. 18', 18, 50, 200, 16.20, 'Piano', NULL);
INSERT INTO Pannelli (Codice, Modello, Spessore, PassoMin, PassoMax, Prezzo, Tipo, ObjIcon) VALUES ('304', 'Bugnato ribassato H 11+16', 11, 50, 200, 18.70, 'Bugnato', 'Pannello');
INSERT INTO Pannelli (Codice, Modello, Spessore, PassoMin, PassoMax, Prezzo, Tipo, ObjIcon) VALUES ('305', 'Binario portatubo senza isolante', 0, 50, 300, 3.20, 'Secco', NULL);
INSERT INTO Listino (Codice, Fornitore, Prezzo, DataPrezzo) VALUES ('1101', 'Fornitore A', 0.45, #03/01/2024#);
INSERT INTO Listino (Codice, Fornitore, Prezzo, DataPrezzo) VALUES ('1101', 'L''Edile S.r.l.', 0.48, #04/15/2024#);
INSERT INTO Listino (Codice, Fornitore, Prezzo, DataPrezzo) VALUES ('1103', 'Fornitore A', 0.62, #03/01/2024#);
INSERT INTO Listino (Codice, Fornitore, Prezzo, DataPrezzo) VALUES ('1103', 'Fornitore B', 0.59, #05/10/2024#);
INSERT INTO Listino (Codice, Fornitore, Prezzo, DataPrezzo) VALUES ('3101', 'Fornitore B', 12.5, #02/20/2024#);
