-- Sample job database of the layer editor: structures (walls, floors, ceilings) and their
-- layers, built from the sample catalogue (data/catalogue). Layer rows follow the layer record:
-- one row per layer, "Strato" its position 1..n from the inner face of a wall (or from the top of
-- a floor or ceiling); air layers are codes q1..q7 with hatch M4; a radiant panel is its pipe
-- layer "qp" + panel code followed by the panel's insulation carrying the panel code.
-- The structures table also keeps, for the hosts and the demo, the element type (1 wall, 2 floor,
-- 3 ceiling), whether its second face is outdoors and whether row 1 is a floor covering.
CREATE TABLE Strutture (
  Codice LONG NOT NULL PRIMARY KEY,
  Descrizione TEXT(120),
  TipoStruttura SHORT,
  Esterna BIT,
  Rivestimento BIT,
  Spessore SINGLE
);
CREATE TABLE Strati (
  Codice LONG NOT NULL,
  Strato LONG NOT NULL,
  CodMateriale TEXT(20),
  Descr TEXT(255),
  Spessore SINGLE,
  SpessoreStd SINGLE,
  Disegno TEXT(10),
  CodPannello TEXT(20),
  MassaVol SINGLE,
  Conduttivita SINGLE,
  Permeanza95 SINGLE,
  Maggiorazione SHORT,
  Permeanza50 SINGLE,
  CapacitaTerm SINGLE,
  MassaSup SINGLE,
  Resistenza SINGLE,
  Trasmittanza SINGLE,
  PathFileImg TEXT(255),
  PassoMin SHORT,
  PassoMax SHORT,
  PassoStep SHORT,
  CodFamiglia SHORT,
  PRIMARY KEY (Codice, Strato)
);

-- 1: Muratura in blocchi forati intonacata con cappotto in EPS
INSERT INTO Strutture (Codice, Descrizione, TipoStruttura, Esterna, Rivestimento, Spessore) VALUES (1, 'Muratura in blocchi forati intonacata con cappotto in EPS', 1, True, False, 375);
INSERT INTO Strati (Codice, Strato, CodMateriale, Descr, Spessore, SpessoreStd, Disegno, CodPannello, MassaVol, Conduttivita, Permeanza95, Maggiorazione, Permeanza50, CapacitaTerm, MassaSup, Resistenza, Trasmittanza, PathFileImg, PassoMin, PassoMax, PassoStep, CodFamiglia)
  VALUES (1, 1, 'q4101', 'Intonaco di calce e sabbia', 15, 0, 'A', '', 1600, 0.80, 6, 0, 10, 1000, 0, 0, 0, '', NULL, NULL, NULL, 4);
INSERT INTO Strati (Codice, Strato, CodMateriale, Descr, Spessore, SpessoreStd, Disegno, CodPannello, MassaVol, Conduttivita, Permeanza95, Maggiorazione, Permeanza50, CapacitaTerm, MassaSup, Resistenza, Trasmittanza, PathFileImg, PassoMin, PassoMax, PassoStep, CodFamiglia)
  VALUES (1, 2, 'q1205', 'Blocco forato da tamponamento sp. 250 mm', 250, 250, 'O', '', 650, 0.446, 5, 0, 10, 1000, 162.5, 0.56, 1.37, '', NULL, NULL, NULL, 1);
INSERT INTO Strati (Codice, Strato, CodMateriale, Descr, Spessore, SpessoreStd, Disegno, CodPannello, MassaVol, Conduttivita, Permeanza95, Maggiorazione, Permeanza50, CapacitaTerm, MassaSup, Resistenza, Trasmittanza, PathFileImg, PassoMin, PassoMax, PassoStep, CodFamiglia)
  VALUES (1, 3, 'q3101', 'Polistirene espanso sinterizzato EPS 100 (20 kg/m³)', 100, 0, 'K', '', 20, 0.040, 60, 10, 60, 1450, 0, 0, 0, '', NULL, NULL, NULL, 3);
INSERT INTO Strati (Codice, Strato, CodMateriale, Descr, Spessore, SpessoreStd, Disegno, CodPannello, MassaVol, Conduttivita, Permeanza95, Maggiorazione, Permeanza50, CapacitaTerm, MassaSup, Resistenza, Trasmittanza, PathFileImg, PassoMin, PassoMax, PassoStep, CodFamiglia)
  VALUES (1, 4, 'q4102', 'Intonaco di cemento e sabbia', 10, 0, 'A', '', 1800, 1.00, 6, 0, 10, 1000, 0, 0, 0, '', NULL, NULL, NULL, 4);

-- 2: Parete a cassa vuota con intercapedine non ventilata
INSERT INTO Strutture (Codice, Descrizione, TipoStruttura, Esterna, Rivestimento, Spessore) VALUES (2, 'Parete a cassa vuota con intercapedine non ventilata', 1, True, False, 355);
INSERT INTO Strati (Codice, Strato, CodMateriale, Descr, Spessore, SpessoreStd, Disegno, CodPannello, MassaVol, Conduttivita, Permeanza95, Maggiorazione, Permeanza50, CapacitaTerm, MassaSup, Resistenza, Trasmittanza, PathFileImg, PassoMin, PassoMax, PassoStep, CodFamiglia)
  VALUES (2, 1, 'q4101', 'Intonaco di calce e sabbia', 15, 0, 'A', '', 1600, 0.80, 6, 0, 10, 1000, 0, 0, 0, '', NULL, NULL, NULL, 4);
INSERT INTO Strati (Codice, Strato, CodMateriale, Descr, Spessore, SpessoreStd, Disegno, CodPannello, MassaVol, Conduttivita, Permeanza95, Maggiorazione, Permeanza50, CapacitaTerm, MassaSup, Resistenza, Trasmittanza, PathFileImg, PassoMin, PassoMax, PassoStep, CodFamiglia)
  VALUES (2, 2, 'q1203', 'Mattone forato sp. 120 mm', 120, 120, 'O', '', 680, 0.387, 5, 0, 10, 1000, 81.6, 0.31, 2.08, '', NULL, NULL, NULL, 1);
INSERT INTO Strati (Codice, Strato, CodMateriale, Descr, Spessore, SpessoreStd, Disegno, CodPannello, MassaVol, Conduttivita, Permeanza95, Maggiorazione, Permeanza50, CapacitaTerm, MassaSup, Resistenza, Trasmittanza, PathFileImg, PassoMin, PassoMax, PassoStep, CodFamiglia)
  VALUES (2, 3, 'q3', 'Aria non ventilata (fl.orizz.)', 40, 0, 'M4', '', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, '', NULL, NULL, NULL, NULL);
INSERT INTO Strati (Codice, Strato, CodMateriale, Descr, Spessore, SpessoreStd, Disegno, CodPannello, MassaVol, Conduttivita, Permeanza95, Maggiorazione, Permeanza50, CapacitaTerm, MassaSup, Resistenza, Trasmittanza, PathFileImg, PassoMin, PassoMax, PassoStep, CodFamiglia)
  VALUES (2, 4, 'q3204', 'Lana di vetro in pannello (30 kg/m³)', 60, 0, 'U', '', 30, 0.037, 1, 10, 1, 1030, 0, 0, 0, '', NULL, NULL, NULL, 3);
INSERT INTO Strati (Codice, Strato, CodMateriale, Descr, Spessore, SpessoreStd, Disegno, CodPannello, MassaVol, Conduttivita, Permeanza95, Maggiorazione, Permeanza50, CapacitaTerm, MassaSup, Resistenza, Trasmittanza, PathFileImg, PassoMin, PassoMax, PassoStep, CodFamiglia)
  VALUES (2, 5, 'q1202', 'Mattone forato sp. 100 mm', 100, 100, 'O', '', 700, 0.400, 5, 0, 10, 1000, 70, 0.25, 2.38, '', NULL, NULL, NULL, 1);
INSERT INTO Strati (Codice, Strato, CodMateriale, Descr, Spessore, SpessoreStd, Disegno, CodPannello, MassaVol, Conduttivita, Permeanza95, Maggiorazione, Permeanza50, CapacitaTerm, MassaSup, Resistenza, Trasmittanza, PathFileImg, PassoMin, PassoMax, PassoStep, CodFamiglia)
  VALUES (2, 6, 'q4102', 'Intonaco di cemento e sabbia', 20, 0, 'A', '', 1800, 1.00, 6, 0, 10, 1000, 0, 0, 0, '', NULL, NULL, NULL, 4);

-- 3: Parete ventilata con rivestimento in pietra
INSERT INTO Strutture (Codice, Descrizione, TipoStruttura, Esterna, Rivestimento, Spessore) VALUES (3, 'Parete ventilata con rivestimento in pietra', 1, True, False, 435);
INSERT INTO Strati (Codice, Strato, CodMateriale, Descr, Spessore, SpessoreStd, Disegno, CodPannello, MassaVol, Conduttivita, Permeanza95, Maggiorazione, Permeanza50, CapacitaTerm, MassaSup, Resistenza, Trasmittanza, PathFileImg, PassoMin, PassoMax, PassoStep, CodFamiglia)
  VALUES (3, 1, 'q4101', 'Intonaco di calce e sabbia', 15, 0, 'A', '', 1600, 0.80, 6, 0, 10, 1000, 0, 0, 0, '', NULL, NULL, NULL, 4);
INSERT INTO Strati (Codice, Strato, CodMateriale, Descr, Spessore, SpessoreStd, Disegno, CodPannello, MassaVol, Conduttivita, Permeanza95, Maggiorazione, Permeanza50, CapacitaTerm, MassaSup, Resistenza, Trasmittanza, PathFileImg, PassoMin, PassoMax, PassoStep, CodFamiglia)
  VALUES (3, 2, 'q1301', 'Blocco alveolato portante sp. 250 mm (foratura 45%)', 250, 250, 'P', '', 850, 0.269, 5, 0, 10, 1000, 212.5, 0.93, 0.91, '', NULL, NULL, NULL, 1);
INSERT INTO Strati (Codice, Strato, CodMateriale, Descr, Spessore, SpessoreStd, Disegno, CodPannello, MassaVol, Conduttivita, Permeanza95, Maggiorazione, Permeanza50, CapacitaTerm, MassaSup, Resistenza, Trasmittanza, PathFileImg, PassoMin, PassoMax, PassoStep, CodFamiglia)
  VALUES (3, 3, 'q3201', 'Lana di roccia pannello rigido (100 kg/m³)', 100, 0, 'T', '', 100, 0.040, 1, 10, 1, 1030, 0, 0, 0, '', NULL, NULL, NULL, 3);
INSERT INTO Strati (Codice, Strato, CodMateriale, Descr, Spessore, SpessoreStd, Disegno, CodPannello, MassaVol, Conduttivita, Permeanza95, Maggiorazione, Permeanza50, CapacitaTerm, MassaSup, Resistenza, Trasmittanza, PathFileImg, PassoMin, PassoMax, PassoStep, CodFamiglia)
  VALUES (3, 4, 'q7', 'Aria fortemente ventilata', 40, 0, 'M4', '', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, '', NULL, NULL, NULL, NULL);
INSERT INTO Strati (Codice, Strato, CodMateriale, Descr, Spessore, SpessoreStd, Disegno, CodPannello, MassaVol, Conduttivita, Permeanza95, Maggiorazione, Permeanza50, CapacitaTerm, MassaSup, Resistenza, Trasmittanza, PathFileImg, PassoMin, PassoMax, PassoStep, CodFamiglia)
  VALUES (3, 5, 'q6103', 'Pietra calcarea dura', 30, 0, 'N', '', 2200, 1.7, 150, 0, 200, 1000, 0, 0, 0, '', NULL, NULL, NULL, 6);

-- 4: Solaio interpiano con pannello radiante a pavimento
INSERT INTO Strutture (Codice, Descrizione, TipoStruttura, Esterna, Rivestimento, Spessore) VALUES (4, 'Solaio interpiano con pannello radiante a pavimento', 2, False, True, 367);
INSERT INTO Strati (Codice, Strato, CodMateriale, Descr, Spessore, SpessoreStd, Disegno, CodPannello, MassaVol, Conduttivita, Permeanza95, Maggiorazione, Permeanza50, CapacitaTerm, MassaSup, Resistenza, Trasmittanza, PathFileImg, PassoMin, PassoMax, PassoStep, CodFamiglia)
  VALUES (4, 1, 'q7102', 'Gres porcellanato sp. 12 mm', 12, 12, 'L', '', 2300, 1.3, 1000000, 0, 1000000, 840, 27.6, 0, 0, '', NULL, NULL, NULL, 7);
INSERT INTO Strati (Codice, Strato, CodMateriale, Descr, Spessore, SpessoreStd, Disegno, CodPannello, MassaVol, Conduttivita, Permeanza95, Maggiorazione, Permeanza50, CapacitaTerm, MassaSup, Resistenza, Trasmittanza, PathFileImg, PassoMin, PassoMax, PassoStep, CodFamiglia)
  VALUES (4, 2, 'q4202', 'Massetto in sabbia e cemento', 50, 0, 'A', '', 2000, 1.40, 15, 0, 35, 1000, 0, 0, 0, '', NULL, NULL, NULL, 4);
INSERT INTO Strati (Codice, Strato, CodMateriale, Descr, Spessore, SpessoreStd, Disegno, CodPannello, MassaVol, Conduttivita, Permeanza95, Maggiorazione, Permeanza50, CapacitaTerm, MassaSup, Resistenza, Trasmittanza, PathFileImg, PassoMin, PassoMax, PassoStep, CodFamiglia)
  VALUES (4, 3, 'qp101', 'Tubo del pannello - Bugnato EPS 200 H 30+22', 0, 0.001, 'X', '', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, '', 50, 300, 50, NULL);
INSERT INTO Strati (Codice, Strato, CodMateriale, Descr, Spessore, SpessoreStd, Disegno, CodPannello, MassaVol, Conduttivita, Permeanza95, Maggiorazione, Permeanza50, CapacitaTerm, MassaSup, Resistenza, Trasmittanza, PathFileImg, PassoMin, PassoMax, PassoStep, CodFamiglia)
  VALUES (4, 4, 'q3401', 'EPS 200 sagomato a bugne per pannelli radianti', 30, 30, 'S1', 'qp101', 30, 0.036, 60, 10, 60, 1450, 0, 0, 0, '', NULL, NULL, NULL, 3);
INSERT INTO Strati (Codice, Strato, CodMateriale, Descr, Spessore, SpessoreStd, Disegno, CodPannello, MassaVol, Conduttivita, Permeanza95, Maggiorazione, Permeanza50, CapacitaTerm, MassaSup, Resistenza, Trasmittanza, PathFileImg, PassoMin, PassoMax, PassoStep, CodFamiglia)
  VALUES (4, 5, 'q4203', 'Massetto alleggerito con perle di EPS (400 kg/m³)', 60, 0, 'B', '', 400, 0.12, 5, 0, 10, 1000, 0, 0, 0, '', NULL, NULL, NULL, 4);
INSERT INTO Strati (Codice, Strato, CodMateriale, Descr, Spessore, SpessoreStd, Disegno, CodPannello, MassaVol, Conduttivita, Permeanza95, Maggiorazione, Permeanza50, CapacitaTerm, MassaSup, Resistenza, Trasmittanza, PathFileImg, PassoMin, PassoMax, PassoStep, CodFamiglia)
  VALUES (4, 6, 'q2105', 'Calcestruzzo armato (1% di acciaio)', 200, 0, 'C', '', 2300, 2.30, 80, 0, 130, 1000, 0, 0, 0, '', NULL, NULL, NULL, 2);
INSERT INTO Strati (Codice, Strato, CodMateriale, Descr, Spessore, SpessoreStd, Disegno, CodPannello, MassaVol, Conduttivita, Permeanza95, Maggiorazione, Permeanza50, CapacitaTerm, MassaSup, Resistenza, Trasmittanza, PathFileImg, PassoMin, PassoMax, PassoStep, CodFamiglia)
  VALUES (4, 7, 'q4101', 'Intonaco di calce e sabbia', 15, 0, 'A', '', 1600, 0.80, 6, 0, 10, 1000, 0, 0, 0, '', NULL, NULL, NULL, 4);

-- 5: Solaio verso sottotetto non riscaldato
INSERT INTO Strutture (Codice, Descrizione, TipoStruttura, Esterna, Rivestimento, Spessore) VALUES (5, 'Solaio verso sottotetto non riscaldato', 3, True, False, 335);
INSERT INTO Strati (Codice, Strato, CodMateriale, Descr, Spessore, SpessoreStd, Disegno, CodPannello, MassaVol, Conduttivita, Permeanza95, Maggiorazione, Permeanza50, CapacitaTerm, MassaSup, Resistenza, Trasmittanza, PathFileImg, PassoMin, PassoMax, PassoStep, CodFamiglia)
  VALUES (5, 1, 'q3202', 'Lana di roccia pannello semirigido (40 kg/m³)', 120, 0, 'T', '', 40, 0.041, 1, 10, 1, 1030, 0, 0, 0, '', NULL, NULL, NULL, 3);
INSERT INTO Strati (Codice, Strato, CodMateriale, Descr, Spessore, SpessoreStd, Disegno, CodPannello, MassaVol, Conduttivita, Permeanza95, Maggiorazione, Permeanza50, CapacitaTerm, MassaSup, Resistenza, Trasmittanza, PathFileImg, PassoMin, PassoMax, PassoStep, CodFamiglia)
  VALUES (5, 2, 'q2105', 'Calcestruzzo armato (1% di acciaio)', 200, 0, 'C', '', 2300, 2.30, 80, 0, 130, 1000, 0, 0, 0, '', NULL, NULL, NULL, 2);
INSERT INTO Strati (Codice, Strato, CodMateriale, Descr, Spessore, SpessoreStd, Disegno, CodPannello, MassaVol, Conduttivita, Permeanza95, Maggiorazione, Permeanza50, CapacitaTerm, MassaSup, Resistenza, Trasmittanza, PathFileImg, PassoMin, PassoMax, PassoStep, CodFamiglia)
  VALUES (5, 3, 'q4103', 'Intonaco di gesso', 15, 0, 'Q', '', 1000, 0.40, 6, 0, 10, 1000, 0, 0, 0, '', NULL, NULL, NULL, 4);

-- 6: Parete con intercapedine debolmente ventilata e paramento faccia a vista
INSERT INTO Strutture (Codice, Descrizione, TipoStruttura, Esterna, Rivestimento, Spessore) VALUES (6, 'Parete con intercapedine debolmente ventilata e paramento faccia a vista', 1, True, False, 425);
INSERT INTO Strati (Codice, Strato, CodMateriale, Descr, Spessore, SpessoreStd, Disegno, CodPannello, MassaVol, Conduttivita, Permeanza95, Maggiorazione, Permeanza50, CapacitaTerm, MassaSup, Resistenza, Trasmittanza, PathFileImg, PassoMin, PassoMax, PassoStep, CodFamiglia)
  VALUES (6, 1, 'q4104', 'Intonaco di gesso e sabbia', 15, 0, 'Q', '', 1300, 0.57, 6, 0, 10, 1000, 0, 0, 0, '', NULL, NULL, NULL, 4);
INSERT INTO Strati (Codice, Strato, CodMateriale, Descr, Spessore, SpessoreStd, Disegno, CodPannello, MassaVol, Conduttivita, Permeanza95, Maggiorazione, Permeanza50, CapacitaTerm, MassaSup, Resistenza, Trasmittanza, PathFileImg, PassoMin, PassoMax, PassoStep, CodFamiglia)
  VALUES (6, 2, 'q1204', 'Blocco forato sp. 200 mm', 200, 200, 'O', '', 650, 0.435, 5, 0, 10, 1000, 130, 0.46, 1.59, '', NULL, NULL, NULL, 1);
INSERT INTO Strati (Codice, Strato, CodMateriale, Descr, Spessore, SpessoreStd, Disegno, CodPannello, MassaVol, Conduttivita, Permeanza95, Maggiorazione, Permeanza50, CapacitaTerm, MassaSup, Resistenza, Trasmittanza, PathFileImg, PassoMin, PassoMax, PassoStep, CodFamiglia)
  VALUES (6, 3, 'q3104', 'Polistirene estruso XPS (33 kg/m³)', 60, 0, 'K1', '', 33, 0.036, 150, 5, 150, 1450, 0, 0, 0, '', NULL, NULL, NULL, 3);
INSERT INTO Strati (Codice, Strato, CodMateriale, Descr, Spessore, SpessoreStd, Disegno, CodPannello, MassaVol, Conduttivita, Permeanza95, Maggiorazione, Permeanza50, CapacitaTerm, MassaSup, Resistenza, Trasmittanza, PathFileImg, PassoMin, PassoMax, PassoStep, CodFamiglia)
  VALUES (6, 4, 'q6', 'Aria debolmente ventilata (fl.orizz.)', 30, 0, 'M4', '', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, '', NULL, NULL, NULL, NULL);
INSERT INTO Strati (Codice, Strato, CodMateriale, Descr, Spessore, SpessoreStd, Disegno, CodPannello, MassaVol, Conduttivita, Permeanza95, Maggiorazione, Permeanza50, CapacitaTerm, MassaSup, Resistenza, Trasmittanza, PathFileImg, PassoMin, PassoMax, PassoStep, CodFamiglia)
  VALUES (6, 5, 'q1102', 'Mattone pieno faccia a vista (1600 kg/m³)', 120, 0, 'D', '', 1600, 0.50, 5, 6, 10, 1000, 0, 0, 0, '', NULL, NULL, NULL, 1);
