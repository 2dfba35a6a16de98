-- Sample report template database: the table Report of the RTF report generator, one row per
-- design element. Columns: report key, section key ("RptH-", "PagH-", "PagF-", "GrpH0".."GrpH9",
-- "Body-", "GrpF0".."GrpF9", "RptF-", "Data" for a report's data query, "Grid" for every row of a
-- table), order within the report (0 = the section's header row or the data row), control name
-- and index, row type ("Frame", "Label", "Picture", "Line", "Data", "Grid", "Header", "Column"),
-- position and size in twips (a line's end points; a header row's Height is the section height; a
-- grid row's Width is its column count), font (size in half-points; a line's width in pixels and
-- style), alignment, super/subscript, colours (0x00BBGGRR), data field, caption (a data row's
-- query), format, link (ask the host), translation number and page-before/after flags.
CREATE TABLE Report (
  Report TEXT(50) NOT NULL,
  Section TEXT(5) NOT NULL,
  OrderBy LONG NOT NULL,
  Name TEXT(50),
  [Index] LONG,
  Type TEXT(10),
  LeftX LONG,
  TopY LONG,
  Width LONG,
  Height LONG,
  FontName TEXT(50),
  FontSize SINGLE,
  FontBold SHORT,
  FontItalic SHORT,
  FontUnderline SHORT,
  Alignment SHORT,
  SuperSub SHORT,
  ForeColor LONG,
  BackColor LONG,
  DataField TEXT(64),
  Caption MEMO,
  Format TEXT(50),
  Link TEXT(50),
  Language LONG,
  PageBeforeAfter SHORT
);
CREATE INDEX ReportOrder ON Report (Report, Section, OrderBy);

-- rptMateriali: the materials by group and family. Report header with title, the studio's name
-- asked from the host (Link), a rule and a picture; page header with page number and count; page
-- footer; group headers on Gruppo (level 0) and Famiglia (level 1); one body line per material;
-- report footer with a total asked from the host.
INSERT INTO Report (Report, Section, OrderBy, Name, [Index], Type, LeftX, TopY, Width, Height, FontName, FontSize, FontBold, FontItalic, FontUnderline, Alignment, SuperSub, ForeColor, BackColor, DataField, Caption, Format, Link, Language, PageBeforeAfter)
  VALUES ('rptMateriali', 'Data', 0, 'datRpt', 0, 'Data', 0, 0, 0, 0, 'Arial', 20, 0, 0, 0, 0, 0, 0, 16777215, '', 'SELECT * FROM Materiali ORDER BY Gruppo, Famiglia, Codice', '', '', 0, 0);
INSERT INTO Report (Report, Section, OrderBy, Name, [Index], Type, LeftX, TopY, Width, Height, FontName, FontSize, FontBold, FontItalic, FontUnderline, Alignment, SuperSub, ForeColor, BackColor, DataField, Caption, Format, Link, Language, PageBeforeAfter)
  VALUES ('rptMateriali', 'RptH-', 0, 'fraRptH', 0, 'Frame', 0, 0, 0, 3900, 'Arial', 20, 0, 0, 0, 0, 0, 0, 16777215, '', '', '', '', 0, 0);
INSERT INTO Report (Report, Section, OrderBy, Name, [Index], Type, LeftX, TopY, Width, Height, FontName, FontSize, FontBold, FontItalic, FontUnderline, Alignment, SuperSub, ForeColor, BackColor, DataField, Caption, Format, Link, Language, PageBeforeAfter)
  VALUES ('rptMateriali', 'RptH-', 1, 'lblTitolo', 0, 'Label', 0, 100, 10400, 460, 'Arial', 32, 1, 0, 0, 2, 0, 0, 16777215, '', 'Elenco dei materiali', '', '', 0, 0);
INSERT INTO Report (Report, Section, OrderBy, Name, [Index], Type, LeftX, TopY, Width, Height, FontName, FontSize, FontBold, FontItalic, FontUnderline, Alignment, SuperSub, ForeColor, BackColor, DataField, Caption, Format, Link, Language, PageBeforeAfter)
  VALUES ('rptMateriali', 'RptH-', 2, 'lblStudio', 0, 'Label', 0, 620, 10400, 280, 'Arial', 20, 0, 1, 0, 2, 0, 0, 16777215, '', '', '', 'studio', 0, 0);
INSERT INTO Report (Report, Section, OrderBy, Name, [Index], Type, LeftX, TopY, Width, Height, FontName, FontSize, FontBold, FontItalic, FontUnderline, Alignment, SuperSub, ForeColor, BackColor, DataField, Caption, Format, Link, Language, PageBeforeAfter)
  VALUES ('rptMateriali', 'RptH-', 3, 'linTitolo', 0, 'Line', 0, 980, 10400, 980, 'Arial', 2, 1, 0, 0, 0, 0, 8421504, 16777215, '', '', '', '', 0, 0);
INSERT INTO Report (Report, Section, OrderBy, Name, [Index], Type, LeftX, TopY, Width, Height, FontName, FontSize, FontBold, FontItalic, FontUnderline, Alignment, SuperSub, ForeColor, BackColor, DataField, Caption, Format, Link, Language, PageBeforeAfter)
  VALUES ('rptMateriali', 'RptH-', 4, 'picGrafico', 0, 'Picture', 2000, 1100, 5760, 2700, 'Arial', 20, 0, 0, 0, 0, 0, 0, 16777215, '', 'Conduttivita per gruppo', '', '', 0, 0);
INSERT INTO Report (Report, Section, OrderBy, Name, [Index], Type, LeftX, TopY, Width, Height, FontName, FontSize, FontBold, FontItalic, FontUnderline, Alignment, SuperSub, ForeColor, BackColor, DataField, Caption, Format, Link, Language, PageBeforeAfter)
  VALUES ('rptMateriali', 'PagH-', 0, 'fraPagH', 0, 'Frame', 0, 0, 0, 400, 'Arial', 20, 0, 0, 0, 0, 0, 0, 16777215, '', '', '', '', 0, 0);
INSERT INTO Report (Report, Section, OrderBy, Name, [Index], Type, LeftX, TopY, Width, Height, FontName, FontSize, FontBold, FontItalic, FontUnderline, Alignment, SuperSub, ForeColor, BackColor, DataField, Caption, Format, Link, Language, PageBeforeAfter)
  VALUES ('rptMateriali', 'PagH-', 1, 'lblIntest', 0, 'Label', 0, 0, 6000, 240, 'Arial', 16, 0, 1, 0, 0, 0, 0, 16777215, '', 'Relazione tecnica - elenco dei materiali', '', '', 0, 0);
INSERT INTO Report (Report, Section, OrderBy, Name, [Index], Type, LeftX, TopY, Width, Height, FontName, FontSize, FontBold, FontItalic, FontUnderline, Alignment, SuperSub, ForeColor, BackColor, DataField, Caption, Format, Link, Language, PageBeforeAfter)
  VALUES ('rptMateriali', 'PagH-', 2, 'lblPagina', 0, 'Label', 8000, 0, 900, 240, 'Arial', 16, 0, 0, 0, 1, 0, 0, 16777215, '', 'Pagina', '', '', 0, 0);
INSERT INTO Report (Report, Section, OrderBy, Name, [Index], Type, LeftX, TopY, Width, Height, FontName, FontSize, FontBold, FontItalic, FontUnderline, Alignment, SuperSub, ForeColor, BackColor, DataField, Caption, Format, Link, Language, PageBeforeAfter)
  VALUES ('rptMateriali', 'PagH-', 3, 'lblPage', 0, 'Label', 8950, 0, 400, 240, 'Arial', 16, 0, 0, 0, 1, 0, 0, 16777215, '', '', '', '', 0, 0);
INSERT INTO Report (Report, Section, OrderBy, Name, [Index], Type, LeftX, TopY, Width, Height, FontName, FontSize, FontBold, FontItalic, FontUnderline, Alignment, SuperSub, ForeColor, BackColor, DataField, Caption, Format, Link, Language, PageBeforeAfter)
  VALUES ('rptMateriali', 'PagH-', 4, 'lblDi', 0, 'Label', 9400, 0, 300, 240, 'Arial', 16, 0, 0, 0, 1, 0, 0, 16777215, '', 'di', '', '', 0, 0);
INSERT INTO Report (Report, Section, OrderBy, Name, [Index], Type, LeftX, TopY, Width, Height, FontName, FontSize, FontBold, FontItalic, FontUnderline, Alignment, SuperSub, ForeColor, BackColor, DataField, Caption, Format, Link, Language, PageBeforeAfter)
  VALUES ('rptMateriali', 'PagH-', 5, 'lblPages', 0, 'Label', 9750, 0, 400, 240, 'Arial', 16, 0, 0, 0, 1, 0, 0, 16777215, '', '', '', '', 0, 0);
INSERT INTO Report (Report, Section, OrderBy, Name, [Index], Type, LeftX, TopY, Width, Height, FontName, FontSize, FontBold, FontItalic, FontUnderline, Alignment, SuperSub, ForeColor, BackColor, DataField, Caption, Format, Link, Language, PageBeforeAfter)
  VALUES ('rptMateriali', 'PagF-', 0, 'fraPagF', 0, 'Frame', 0, 0, 0, 300, 'Arial', 20, 0, 0, 0, 0, 0, 0, 16777215, '', '', '', '', 0, 0);
INSERT INTO Report (Report, Section, OrderBy, Name, [Index], Type, LeftX, TopY, Width, Height, FontName, FontSize, FontBold, FontItalic, FontUnderline, Alignment, SuperSub, ForeColor, BackColor, DataField, Caption, Format, Link, Language, PageBeforeAfter)
  VALUES ('rptMateriali', 'PagF-', 1, 'linPiede', 0, 'Line', 0, 0, 10400, 0, 'Arial', 1, 1, 0, 0, 0, 0, 0, 16777215, '', '', '', '', 0, 0);
INSERT INTO Report (Report, Section, OrderBy, Name, [Index], Type, LeftX, TopY, Width, Height, FontName, FontSize, FontBold, FontItalic, FontUnderline, Alignment, SuperSub, ForeColor, BackColor, DataField, Caption, Format, Link, Language, PageBeforeAfter)
  VALUES ('rptMateriali', 'PagF-', 2, 'lblPiede', 0, 'Label', 0, 40, 10400, 240, 'Arial', 14, 0, 0, 0, 2, 0, 0, 16777215, '', 'Quelvara srl - archivio materiali', '', '', 0, 0);
INSERT INTO Report (Report, Section, OrderBy, Name, [Index], Type, LeftX, TopY, Width, Height, FontName, FontSize, FontBold, FontItalic, FontUnderline, Alignment, SuperSub, ForeColor, BackColor, DataField, Caption, Format, Link, Language, PageBeforeAfter)
  VALUES ('rptMateriali', 'GrpH0', 0, 'fraGrpH', 0, 'Frame', 0, 0, 0, 520, 'Arial', 20, 0, 0, 0, 0, 0, 0, 16777215, 'Gruppo', '', '', '', 0, 0);
INSERT INTO Report (Report, Section, OrderBy, Name, [Index], Type, LeftX, TopY, Width, Height, FontName, FontSize, FontBold, FontItalic, FontUnderline, Alignment, SuperSub, ForeColor, BackColor, DataField, Caption, Format, Link, Language, PageBeforeAfter)
  VALUES ('rptMateriali', 'GrpH0', 1, 'lblGruppo', 0, 'Label', 0, 160, 1200, 300, 'Arial', 24, 1, 0, 0, 0, 0, 8388608, 16777215, 'Gruppo', '', '', '', 0, 0);
INSERT INTO Report (Report, Section, OrderBy, Name, [Index], Type, LeftX, TopY, Width, Height, FontName, FontSize, FontBold, FontItalic, FontUnderline, Alignment, SuperSub, ForeColor, BackColor, DataField, Caption, Format, Link, Language, PageBeforeAfter)
  VALUES ('rptMateriali', 'GrpH0', 2, 'lblDescrGruppo', 0, 'Label', 1300, 160, 6000, 300, 'Arial', 24, 1, 0, 0, 0, 0, 8388608, 16777215, 'DescrGruppo', '', '', '', 0, 0);
INSERT INTO Report (Report, Section, OrderBy, Name, [Index], Type, LeftX, TopY, Width, Height, FontName, FontSize, FontBold, FontItalic, FontUnderline, Alignment, SuperSub, ForeColor, BackColor, DataField, Caption, Format, Link, Language, PageBeforeAfter)
  VALUES ('rptMateriali', 'GrpH1', 0, 'fraGrpH', 1, 'Frame', 0, 0, 0, 320, 'Arial', 20, 0, 0, 0, 0, 0, 0, 16777215, 'Famiglia', '', '', '', 0, 0);
INSERT INTO Report (Report, Section, OrderBy, Name, [Index], Type, LeftX, TopY, Width, Height, FontName, FontSize, FontBold, FontItalic, FontUnderline, Alignment, SuperSub, ForeColor, BackColor, DataField, Caption, Format, Link, Language, PageBeforeAfter)
  VALUES ('rptMateriali', 'GrpH1', 1, 'lblFam', 0, 'Label', 400, 40, 1000, 260, 'Arial', 20, 0, 1, 0, 0, 0, 0, 16777215, '', 'Famiglia:', '', '', 0, 0);
INSERT INTO Report (Report, Section, OrderBy, Name, [Index], Type, LeftX, TopY, Width, Height, FontName, FontSize, FontBold, FontItalic, FontUnderline, Alignment, SuperSub, ForeColor, BackColor, DataField, Caption, Format, Link, Language, PageBeforeAfter)
  VALUES ('rptMateriali', 'GrpH1', 2, 'lblFamiglia', 0, 'Label', 1500, 40, 4000, 260, 'Arial', 20, 0, 1, 1, 0, 0, 0, 16777215, 'Famiglia', '', '', '', 0, 0);
INSERT INTO Report (Report, Section, OrderBy, Name, [Index], Type, LeftX, TopY, Width, Height, FontName, FontSize, FontBold, FontItalic, FontUnderline, Alignment, SuperSub, ForeColor, BackColor, DataField, Caption, Format, Link, Language, PageBeforeAfter)
  VALUES ('rptMateriali', 'Body-', 0, 'fraBody', 0, 'Frame', 0, 0, 0, 260, 'Arial', 20, 0, 0, 0, 0, 0, 0, 16777215, '', '', '', '', 0, 0);
INSERT INTO Report (Report, Section, OrderBy, Name, [Index], Type, LeftX, TopY, Width, Height, FontName, FontSize, FontBold, FontItalic, FontUnderline, Alignment, SuperSub, ForeColor, BackColor, DataField, Caption, Format, Link, Language, PageBeforeAfter)
  VALUES ('rptMateriali', 'Body-', 1, 'lblCodice', 0, 'Label', 600, 0, 900, 240, 'Courier New', 18, 0, 0, 0, 0, 0, 0, 16777215, 'Codice', '', '', '', 0, 0);
INSERT INTO Report (Report, Section, OrderBy, Name, [Index], Type, LeftX, TopY, Width, Height, FontName, FontSize, FontBold, FontItalic, FontUnderline, Alignment, SuperSub, ForeColor, BackColor, DataField, Caption, Format, Link, Language, PageBeforeAfter)
  VALUES ('rptMateriali', 'Body-', 2, 'lblDescr', 0, 'Label', 1600, 0, 4200, 240, 'Arial', 18, 0, 0, 0, 0, 0, 0, 16777215, 'Descrizione', '', '', '', 0, 0);
INSERT INTO Report (Report, Section, OrderBy, Name, [Index], Type, LeftX, TopY, Width, Height, FontName, FontSize, FontBold, FontItalic, FontUnderline, Alignment, SuperSub, ForeColor, BackColor, DataField, Caption, Format, Link, Language, PageBeforeAfter)
  VALUES ('rptMateriali', 'Body-', 3, 'lblLambda', 0, 'Label', 5900, 0, 1100, 240, 'Arial', 18, 0, 0, 0, 1, 0, 0, 16777215, 'Conduttivita', '', '0.000', '', 0, 0);
INSERT INTO Report (Report, Section, OrderBy, Name, [Index], Type, LeftX, TopY, Width, Height, FontName, FontSize, FontBold, FontItalic, FontUnderline, Alignment, SuperSub, ForeColor, BackColor, DataField, Caption, Format, Link, Language, PageBeforeAfter)
  VALUES ('rptMateriali', 'Body-', 4, 'lblRho', 0, 'Label', 7100, 0, 1100, 240, 'Arial', 18, 0, 0, 0, 1, 0, 0, 16777215, 'MassaVol', '', '#,##0', '', 0, 0);
INSERT INTO Report (Report, Section, OrderBy, Name, [Index], Type, LeftX, TopY, Width, Height, FontName, FontSize, FontBold, FontItalic, FontUnderline, Alignment, SuperSub, ForeColor, BackColor, DataField, Caption, Format, Link, Language, PageBeforeAfter)
  VALUES ('rptMateriali', 'Body-', 5, 'lblData', 0, 'Label', 8400, 0, 1400, 240, 'Arial', 18, 0, 0, 0, 1, 0, 0, 16777215, 'DataAgg', '', 'dd/mm/yyyy', '', 0, 0);
INSERT INTO Report (Report, Section, OrderBy, Name, [Index], Type, LeftX, TopY, Width, Height, FontName, FontSize, FontBold, FontItalic, FontUnderline, Alignment, SuperSub, ForeColor, BackColor, DataField, Caption, Format, Link, Language, PageBeforeAfter)
  VALUES ('rptMateriali', 'RptF-', 0, 'fraRptF', 0, 'Frame', 0, 0, 0, 700, 'Arial', 20, 0, 0, 0, 0, 0, 0, 16777215, '', '', '', '', 0, 0);
INSERT INTO Report (Report, Section, OrderBy, Name, [Index], Type, LeftX, TopY, Width, Height, FontName, FontSize, FontBold, FontItalic, FontUnderline, Alignment, SuperSub, ForeColor, BackColor, DataField, Caption, Format, Link, Language, PageBeforeAfter)
  VALUES ('rptMateriali', 'RptF-', 1, 'linFine', 0, 'Line', 0, 100, 10400, 100, 'Arial', 1, 2, 0, 0, 0, 0, 0, 16777215, '', '', '', '', 0, 0);
INSERT INTO Report (Report, Section, OrderBy, Name, [Index], Type, LeftX, TopY, Width, Height, FontName, FontSize, FontBold, FontItalic, FontUnderline, Alignment, SuperSub, ForeColor, BackColor, DataField, Caption, Format, Link, Language, PageBeforeAfter)
  VALUES ('rptMateriali', 'RptF-', 2, 'lblFine', 0, 'Label', 0, 200, 5000, 280, 'Arial', 20, 1, 0, 0, 0, 0, 0, 16777215, '', 'Materiali elencati:', '', '', 0, 0);
INSERT INTO Report (Report, Section, OrderBy, Name, [Index], Type, LeftX, TopY, Width, Height, FontName, FontSize, FontBold, FontItalic, FontUnderline, Alignment, SuperSub, ForeColor, BackColor, DataField, Caption, Format, Link, Language, PageBeforeAfter)
  VALUES ('rptMateriali', 'RptF-', 3, 'lblTotale', 0, 'Label', 5100, 200, 1000, 280, 'Arial', 20, 1, 0, 0, 0, 0, 0, 16777215, '', '', '', 'totale', 0, 0);

-- tblMateriali: the materials as a table with a title, a heading row (the first heading is
-- translated by the host, number 101) and single borders; column 4 has no data field (the host
-- gives it, OnColumn) and column 5 is hidden (width 0).
INSERT INTO Report (Report, Section, OrderBy, Name, [Index], Type, LeftX, TopY, Width, Height, FontName, FontSize, FontBold, FontItalic, FontUnderline, Alignment, SuperSub, ForeColor, BackColor, DataField, Caption, Format, Link, Language, PageBeforeAfter)
  VALUES ('tblMateriali', 'Grid', 0, 'datRpt', 0, 'Data', 0, 0, 0, 0, 'Arial', 20, 0, 0, 0, 0, 0, 0, 16777215, '', 'SELECT Codice, Descrizione, Conduttivita, MassaVol, Note FROM Materiali ORDER BY Codice', '', '', 0, 0);
INSERT INTO Report (Report, Section, OrderBy, Name, [Index], Type, LeftX, TopY, Width, Height, FontName, FontSize, FontBold, FontItalic, FontUnderline, Alignment, SuperSub, ForeColor, BackColor, DataField, Caption, Format, Link, Language, PageBeforeAfter)
  VALUES ('tblMateriali', 'Grid', 1, 'lblTitle', 0, 'Label', 0, 0, 10000, 360, 'Arial', 28, 1, 0, 0, 0, 0, 0, 16777215, '', 'Tabella dei materiali', '', '', 0, 0);
INSERT INTO Report (Report, Section, OrderBy, Name, [Index], Type, LeftX, TopY, Width, Height, FontName, FontSize, FontBold, FontItalic, FontUnderline, Alignment, SuperSub, ForeColor, BackColor, DataField, Caption, Format, Link, Language, PageBeforeAfter)
  VALUES ('tblMateriali', 'Grid', 2, 'grdRpt', 0, 'Grid', 0, 600, 6, 280, 'Arial', 20, 0, 0, 0, 1, 1, 0, 16777215, '', '', '', '', 0, 0);
INSERT INTO Report (Report, Section, OrderBy, Name, [Index], Type, LeftX, TopY, Width, Height, FontName, FontSize, FontBold, FontItalic, FontUnderline, Alignment, SuperSub, ForeColor, BackColor, DataField, Caption, Format, Link, Language, PageBeforeAfter)
  VALUES ('tblMateriali', 'Grid', 100, 'hdr0', 0, 'Header', 0, 0, 1000, 280, 'Arial', 18, 1, 0, 0, 2, 0, 0, 14737632, '', 'Codice', '', '', 101, 0);
INSERT INTO Report (Report, Section, OrderBy, Name, [Index], Type, LeftX, TopY, Width, Height, FontName, FontSize, FontBold, FontItalic, FontUnderline, Alignment, SuperSub, ForeColor, BackColor, DataField, Caption, Format, Link, Language, PageBeforeAfter)
  VALUES ('tblMateriali', 'Grid', 101, 'colCodice', 0, 'Column', 0, 0, 1000, 280, 'Courier New', 18, 0, 0, 0, 2, 0, 0, 16777215, 'Codice', '', '', '', 0, 0);
INSERT INTO Report (Report, Section, OrderBy, Name, [Index], Type, LeftX, TopY, Width, Height, FontName, FontSize, FontBold, FontItalic, FontUnderline, Alignment, SuperSub, ForeColor, BackColor, DataField, Caption, Format, Link, Language, PageBeforeAfter)
  VALUES ('tblMateriali', 'Grid', 102, 'hdr1', 1, 'Header', 0, 0, 3600, 280, 'Arial', 18, 1, 0, 0, 0, 0, 0, 14737632, '', 'Descrizione', '', '', 0, 0);
INSERT INTO Report (Report, Section, OrderBy, Name, [Index], Type, LeftX, TopY, Width, Height, FontName, FontSize, FontBold, FontItalic, FontUnderline, Alignment, SuperSub, ForeColor, BackColor, DataField, Caption, Format, Link, Language, PageBeforeAfter)
  VALUES ('tblMateriali', 'Grid', 103, 'colDescr', 1, 'Column', 0, 0, 3600, 280, 'Arial', 18, 0, 0, 0, 0, 0, 0, 16777215, 'Descrizione', '', '', '', 0, 0);
INSERT INTO Report (Report, Section, OrderBy, Name, [Index], Type, LeftX, TopY, Width, Height, FontName, FontSize, FontBold, FontItalic, FontUnderline, Alignment, SuperSub, ForeColor, BackColor, DataField, Caption, Format, Link, Language, PageBeforeAfter)
  VALUES ('tblMateriali', 'Grid', 104, 'hdr2', 2, 'Header', 0, 0, 1500, 280, 'Arial', 18, 1, 0, 0, 1, 0, 0, 14737632, '', 'Lambda [W/mK]', '', '', 0, 0);
INSERT INTO Report (Report, Section, OrderBy, Name, [Index], Type, LeftX, TopY, Width, Height, FontName, FontSize, FontBold, FontItalic, FontUnderline, Alignment, SuperSub, ForeColor, BackColor, DataField, Caption, Format, Link, Language, PageBeforeAfter)
  VALUES ('tblMateriali', 'Grid', 105, 'colLambda', 2, 'Column', 0, 0, 1500, 280, 'Arial', 18, 0, 0, 0, 1, 0, 0, 16777215, 'Conduttivita', '', '0.000', '', 0, 0);
INSERT INTO Report (Report, Section, OrderBy, Name, [Index], Type, LeftX, TopY, Width, Height, FontName, FontSize, FontBold, FontItalic, FontUnderline, Alignment, SuperSub, ForeColor, BackColor, DataField, Caption, Format, Link, Language, PageBeforeAfter)
  VALUES ('tblMateriali', 'Grid', 106, 'hdr3', 3, 'Header', 0, 0, 1500, 280, 'Arial', 18, 1, 0, 0, 1, 0, 0, 14737632, '', 'Densità [kg/m³]', '', '', 0, 0);
INSERT INTO Report (Report, Section, OrderBy, Name, [Index], Type, LeftX, TopY, Width, Height, FontName, FontSize, FontBold, FontItalic, FontUnderline, Alignment, SuperSub, ForeColor, BackColor, DataField, Caption, Format, Link, Language, PageBeforeAfter)
  VALUES ('tblMateriali', 'Grid', 107, 'colRho', 3, 'Column', 0, 0, 1500, 280, 'Arial', 18, 0, 0, 0, 1, 0, 0, 16777215, 'MassaVol', '', '#,##0', '', 0, 0);
INSERT INTO Report (Report, Section, OrderBy, Name, [Index], Type, LeftX, TopY, Width, Height, FontName, FontSize, FontBold, FontItalic, FontUnderline, Alignment, SuperSub, ForeColor, BackColor, DataField, Caption, Format, Link, Language, PageBeforeAfter)
  VALUES ('tblMateriali', 'Grid', 108, 'hdr4', 4, 'Header', 0, 0, 1200, 280, 'Arial', 18, 1, 0, 0, 12, 0, 0, 14737632, '', 'Classe', '', '', 0, 0);
INSERT INTO Report (Report, Section, OrderBy, Name, [Index], Type, LeftX, TopY, Width, Height, FontName, FontSize, FontBold, FontItalic, FontUnderline, Alignment, SuperSub, ForeColor, BackColor, DataField, Caption, Format, Link, Language, PageBeforeAfter)
  VALUES ('tblMateriali', 'Grid', 109, 'colClasse', 4, 'Column', 0, 0, 1200, 280, 'Arial', 18, 0, 0, 0, 12, 0, 0, 16777215, '', '', '', '', 0, 0);
INSERT INTO Report (Report, Section, OrderBy, Name, [Index], Type, LeftX, TopY, Width, Height, FontName, FontSize, FontBold, FontItalic, FontUnderline, Alignment, SuperSub, ForeColor, BackColor, DataField, Caption, Format, Link, Language, PageBeforeAfter)
  VALUES ('tblMateriali', 'Grid', 110, 'hdr5', 5, 'Header', 0, 0, 0, 280, 'Arial', 18, 1, 0, 0, 0, 0, 0, 14737632, '', 'ID', '', '', 0, 0);
INSERT INTO Report (Report, Section, OrderBy, Name, [Index], Type, LeftX, TopY, Width, Height, FontName, FontSize, FontBold, FontItalic, FontUnderline, Alignment, SuperSub, ForeColor, BackColor, DataField, Caption, Format, Link, Language, PageBeforeAfter)
  VALUES ('tblMateriali', 'Grid', 111, 'colID', 5, 'Column', 0, 0, 0, 280, 'Arial', 18, 0, 0, 0, 0, 0, 0, 16777215, 'Codice', '', '', '', 0, 0);

-- rptZone: group rules. Report header left out when the query has no rows; group header and
-- footer on Zona; a body line with a fixed marker; page header with the first-page flag.
INSERT INTO Report (Report, Section, OrderBy, Name, [Index], Type, LeftX, TopY, Width, Height, FontName, FontSize, FontBold, FontItalic, FontUnderline, Alignment, SuperSub, ForeColor, BackColor, DataField, Caption, Format, Link, Language, PageBeforeAfter)
  VALUES ('rptZone', 'Data', 0, 'datRpt', 0, 'Data', 0, 0, 0, 0, 'Arial', 20, 0, 0, 0, 0, 0, 0, 16777215, '', 'SELECT * FROM Zone ORDER BY Id', '', '', 0, 0);
INSERT INTO Report (Report, Section, OrderBy, Name, [Index], Type, LeftX, TopY, Width, Height, FontName, FontSize, FontBold, FontItalic, FontUnderline, Alignment, SuperSub, ForeColor, BackColor, DataField, Caption, Format, Link, Language, PageBeforeAfter)
  VALUES ('rptZone', 'RptH-', 0, 'fraRptH', 0, 'Frame', 0, 0, 0, 300, 'Arial', 20, 0, 0, 0, 1, 0, 0, 16777215, '', '', '', '', 0, 0);
INSERT INTO Report (Report, Section, OrderBy, Name, [Index], Type, LeftX, TopY, Width, Height, FontName, FontSize, FontBold, FontItalic, FontUnderline, Alignment, SuperSub, ForeColor, BackColor, DataField, Caption, Format, Link, Language, PageBeforeAfter)
  VALUES ('rptZone', 'RptH-', 1, 'lblTitolo', 0, 'Label', 0, 0, 3000, 240, 'Arial', 20, 0, 0, 0, 0, 0, 0, 16777215, '', 'Zone', '', '', 0, 0);
INSERT INTO Report (Report, Section, OrderBy, Name, [Index], Type, LeftX, TopY, Width, Height, FontName, FontSize, FontBold, FontItalic, FontUnderline, Alignment, SuperSub, ForeColor, BackColor, DataField, Caption, Format, Link, Language, PageBeforeAfter)
  VALUES ('rptZone', 'PagH-', 0, 'fraPagH', 0, 'Frame', 0, 0, 0, 300, 'Arial', 20, 0, 0, 0, 0, 1, 0, 16777215, '', '', '', '', 0, 0);
INSERT INTO Report (Report, Section, OrderBy, Name, [Index], Type, LeftX, TopY, Width, Height, FontName, FontSize, FontBold, FontItalic, FontUnderline, Alignment, SuperSub, ForeColor, BackColor, DataField, Caption, Format, Link, Language, PageBeforeAfter)
  VALUES ('rptZone', 'PagH-', 1, 'lblIntest', 0, 'Label', 0, 0, 3000, 240, 'Arial', 20, 0, 0, 0, 0, 0, 0, 16777215, '', 'Intestazione', '', '', 0, 0);
INSERT INTO Report (Report, Section, OrderBy, Name, [Index], Type, LeftX, TopY, Width, Height, FontName, FontSize, FontBold, FontItalic, FontUnderline, Alignment, SuperSub, ForeColor, BackColor, DataField, Caption, Format, Link, Language, PageBeforeAfter)
  VALUES ('rptZone', 'GrpH0', 0, 'fraGrpH', 0, 'Frame', 0, 0, 0, 300, 'Arial', 20, 0, 0, 0, 0, 0, 0, 16777215, 'Zona', '', '', '', 0, 0);
INSERT INTO Report (Report, Section, OrderBy, Name, [Index], Type, LeftX, TopY, Width, Height, FontName, FontSize, FontBold, FontItalic, FontUnderline, Alignment, SuperSub, ForeColor, BackColor, DataField, Caption, Format, Link, Language, PageBeforeAfter)
  VALUES ('rptZone', 'GrpH0', 1, 'lblZona', 0, 'Label', 0, 0, 3000, 240, 'Arial', 20, 0, 0, 0, 0, 0, 0, 16777215, '', 'Zona:', '', '', 0, 0);
INSERT INTO Report (Report, Section, OrderBy, Name, [Index], Type, LeftX, TopY, Width, Height, FontName, FontSize, FontBold, FontItalic, FontUnderline, Alignment, SuperSub, ForeColor, BackColor, DataField, Caption, Format, Link, Language, PageBeforeAfter)
  VALUES ('rptZone', 'GrpH0', 2, 'lblZonaVal', 0, 'Label', 3100, 0, 1000, 240, 'Arial', 20, 0, 0, 0, 0, 0, 0, 16777215, 'Zona', '', '', '', 0, 0);
INSERT INTO Report (Report, Section, OrderBy, Name, [Index], Type, LeftX, TopY, Width, Height, FontName, FontSize, FontBold, FontItalic, FontUnderline, Alignment, SuperSub, ForeColor, BackColor, DataField, Caption, Format, Link, Language, PageBeforeAfter)
  VALUES ('rptZone', 'Body-', 0, 'fraBody', 0, 'Frame', 0, 0, 0, 260, 'Arial', 20, 0, 0, 0, 0, 0, 0, 16777215, '', '', '', '', 0, 0);
INSERT INTO Report (Report, Section, OrderBy, Name, [Index], Type, LeftX, TopY, Width, Height, FontName, FontSize, FontBold, FontItalic, FontUnderline, Alignment, SuperSub, ForeColor, BackColor, DataField, Caption, Format, Link, Language, PageBeforeAfter)
  VALUES ('rptZone', 'Body-', 1, 'lblRiga', 0, 'Label', 200, 0, 800, 240, 'Arial', 20, 0, 0, 0, 0, 0, 0, 16777215, '', 'riga', '', '', 0, 0);
INSERT INTO Report (Report, Section, OrderBy, Name, [Index], Type, LeftX, TopY, Width, Height, FontName, FontSize, FontBold, FontItalic, FontUnderline, Alignment, SuperSub, ForeColor, BackColor, DataField, Caption, Format, Link, Language, PageBeforeAfter)
  VALUES ('rptZone', 'Body-', 2, 'lblNome', 0, 'Label', 1100, 0, 3000, 240, 'Arial', 20, 0, 0, 0, 0, 0, 0, 16777215, 'Nome', '', '', '', 0, 0);
INSERT INTO Report (Report, Section, OrderBy, Name, [Index], Type, LeftX, TopY, Width, Height, FontName, FontSize, FontBold, FontItalic, FontUnderline, Alignment, SuperSub, ForeColor, BackColor, DataField, Caption, Format, Link, Language, PageBeforeAfter)
  VALUES ('rptZone', 'GrpF0', 0, 'fraGrpF', 0, 'Frame', 0, 0, 0, 260, 'Arial', 20, 0, 0, 0, 0, 0, 0, 16777215, 'Zona', '', '', '', 0, 0);
INSERT INTO Report (Report, Section, OrderBy, Name, [Index], Type, LeftX, TopY, Width, Height, FontName, FontSize, FontBold, FontItalic, FontUnderline, Alignment, SuperSub, ForeColor, BackColor, DataField, Caption, Format, Link, Language, PageBeforeAfter)
  VALUES ('rptZone', 'GrpF0', 1, 'lblFineZona', 0, 'Label', 0, 0, 3000, 240, 'Arial', 20, 0, 0, 0, 0, 0, 0, 16777215, '', 'chiusura zona', '', '', 0, 0);
INSERT INTO Report (Report, Section, OrderBy, Name, [Index], Type, LeftX, TopY, Width, Height, FontName, FontSize, FontBold, FontItalic, FontUnderline, Alignment, SuperSub, ForeColor, BackColor, DataField, Caption, Format, Link, Language, PageBeforeAfter)
  VALUES ('rptZone', 'RptF-', 0, 'fraRptF', 0, 'Frame', 0, 0, 0, 300, 'Arial', 20, 0, 0, 0, 0, 0, 0, 16777215, '', '', '', '', 0, 0);
INSERT INTO Report (Report, Section, OrderBy, Name, [Index], Type, LeftX, TopY, Width, Height, FontName, FontSize, FontBold, FontItalic, FontUnderline, Alignment, SuperSub, ForeColor, BackColor, DataField, Caption, Format, Link, Language, PageBeforeAfter)
  VALUES ('rptZone', 'RptF-', 1, 'lblFine', 0, 'Label', 0, 0, 3000, 240, 'Arial', 20, 0, 0, 0, 0, 0, 0, 16777215, '', 'Fine', '', '', 0, 0);

-- rptPagine: page-break rules. Report header with page-before (no break as the first output),
-- body with page-after (a break before the next printed section), report footer with
-- page-before.
INSERT INTO Report (Report, Section, OrderBy, Name, [Index], Type, LeftX, TopY, Width, Height, FontName, FontSize, FontBold, FontItalic, FontUnderline, Alignment, SuperSub, ForeColor, BackColor, DataField, Caption, Format, Link, Language, PageBeforeAfter)
  VALUES ('rptPagine', 'Data', 0, 'datRpt', 0, 'Data', 0, 0, 0, 0, 'Arial', 20, 0, 0, 0, 0, 0, 0, 16777215, '', 'SELECT * FROM Zone WHERE Id <= 2 ORDER BY Id', '', '', 0, 0);
INSERT INTO Report (Report, Section, OrderBy, Name, [Index], Type, LeftX, TopY, Width, Height, FontName, FontSize, FontBold, FontItalic, FontUnderline, Alignment, SuperSub, ForeColor, BackColor, DataField, Caption, Format, Link, Language, PageBeforeAfter)
  VALUES ('rptPagine', 'RptH-', 0, 'fraRptH', 0, 'Frame', 0, 0, 0, 300, 'Arial', 20, 0, 0, 0, 0, 0, 0, 16777215, '', '', '', '', 0, 1);
INSERT INTO Report (Report, Section, OrderBy, Name, [Index], Type, LeftX, TopY, Width, Height, FontName, FontSize, FontBold, FontItalic, FontUnderline, Alignment, SuperSub, ForeColor, BackColor, DataField, Caption, Format, Link, Language, PageBeforeAfter)
  VALUES ('rptPagine', 'RptH-', 1, 'lblTitolo', 0, 'Label', 0, 0, 3000, 240, 'Arial', 20, 0, 0, 0, 0, 0, 0, 16777215, '', 'Titolo', '', '', 0, 0);
INSERT INTO Report (Report, Section, OrderBy, Name, [Index], Type, LeftX, TopY, Width, Height, FontName, FontSize, FontBold, FontItalic, FontUnderline, Alignment, SuperSub, ForeColor, BackColor, DataField, Caption, Format, Link, Language, PageBeforeAfter)
  VALUES ('rptPagine', 'Body-', 0, 'fraBody', 0, 'Frame', 0, 0, 0, 260, 'Arial', 20, 0, 0, 0, 0, 0, 0, 16777215, '', '', '', '', 0, 2);
INSERT INTO Report (Report, Section, OrderBy, Name, [Index], Type, LeftX, TopY, Width, Height, FontName, FontSize, FontBold, FontItalic, FontUnderline, Alignment, SuperSub, ForeColor, BackColor, DataField, Caption, Format, Link, Language, PageBeforeAfter)
  VALUES ('rptPagine', 'Body-', 1, 'lblNome', 0, 'Label', 0, 0, 3000, 240, 'Arial', 20, 0, 0, 0, 0, 0, 0, 16777215, 'Nome', '', '', '', 0, 0);
INSERT INTO Report (Report, Section, OrderBy, Name, [Index], Type, LeftX, TopY, Width, Height, FontName, FontSize, FontBold, FontItalic, FontUnderline, Alignment, SuperSub, ForeColor, BackColor, DataField, Caption, Format, Link, Language, PageBeforeAfter)
  VALUES ('rptPagine', 'RptF-', 0, 'fraRptF', 0, 'Frame', 0, 0, 0, 300, 'Arial', 20, 0, 0, 0, 0, 0, 0, 16777215, '', '', '', '', 0, 1);
INSERT INTO Report (Report, Section, OrderBy, Name, [Index], Type, LeftX, TopY, Width, Height, FontName, FontSize, FontBold, FontItalic, FontUnderline, Alignment, SuperSub, ForeColor, BackColor, DataField, Caption, Format, Link, Language, PageBeforeAfter)
  VALUES ('rptPagine', 'RptF-', 1, 'lblFine', 0, 'Label', 0, 0, 3000, 240, 'Arial', 20, 0, 0, 0, 0, 0, 0, 16777215, '', 'Fine', '', '', 0, 0);

-- rptDinamica: the dynamic behaviour (EN ISO 13786) and the condensation check (EN ISO 13788)
-- of one structure, in the report header: every value is asked from the host (Link), and the
-- host paints the Glaser diagram into the picture. The data query gives one row and no body.
INSERT INTO Report (Report, Section, OrderBy, Name, [Index], Type, LeftX, TopY, Width, Height, FontName, FontSize, FontBold, FontItalic, FontUnderline, Alignment, SuperSub, ForeColor, BackColor, DataField, Caption, Format, Link, Language, PageBeforeAfter)
  VALUES ('rptDinamica', 'Data', 0, 'datRpt', 0, 'Data', 0, 0, 0, 0, 'Arial', 20, 0, 0, 0, 0, 0, 0, 16777215, '', 'SELECT Count(*) AS Materiali FROM Materiali', '', '', 0, 0);
INSERT INTO Report (Report, Section, OrderBy, Name, [Index], Type, LeftX, TopY, Width, Height, FontName, FontSize, FontBold, FontItalic, FontUnderline, Alignment, SuperSub, ForeColor, BackColor, DataField, Caption, Format, Link, Language, PageBeforeAfter)
  VALUES ('rptDinamica', 'RptH-', 0, 'fraRptH', 0, 'Frame', 0, 0, 0, 12200, 'Arial', 20, 0, 0, 0, 0, 0, 0, 16777215, '', '', '', '', 0, 0);
INSERT INTO Report (Report, Section, OrderBy, Name, [Index], Type, LeftX, TopY, Width, Height, FontName, FontSize, FontBold, FontItalic, FontUnderline, Alignment, SuperSub, ForeColor, BackColor, DataField, Caption, Format, Link, Language, PageBeforeAfter)
  VALUES ('rptDinamica', 'RptH-', 1, 'lblTitolo', 0, 'Label', 0, 100, 10400, 420, 'Arial', 28, 1, 0, 0, 0, 0, 0, 16777215, '', 'Comportamento dinamico e verifica termoigrometrica', '', '', 0, 0);
INSERT INTO Report (Report, Section, OrderBy, Name, [Index], Type, LeftX, TopY, Width, Height, FontName, FontSize, FontBold, FontItalic, FontUnderline, Alignment, SuperSub, ForeColor, BackColor, DataField, Caption, Format, Link, Language, PageBeforeAfter)
  VALUES ('rptDinamica', 'RptH-', 2, 'lblStruttura', 0, 'Label', 0, 700, 10400, 280, 'Arial', 20, 0, 1, 0, 0, 0, 0, 16777215, '', '', '', 'struttura', 0, 0);
INSERT INTO Report (Report, Section, OrderBy, Name, [Index], Type, LeftX, TopY, Width, Height, FontName, FontSize, FontBold, FontItalic, FontUnderline, Alignment, SuperSub, ForeColor, BackColor, DataField, Caption, Format, Link, Language, PageBeforeAfter)
  VALUES ('rptDinamica', 'RptH-', 3, 'lblDinamica', 0, 'Label', 0, 1100, 10400, 280, 'Arial', 20, 0, 0, 0, 0, 0, 0, 16777215, '', '', '', 'dinamica', 0, 0);
INSERT INTO Report (Report, Section, OrderBy, Name, [Index], Type, LeftX, TopY, Width, Height, FontName, FontSize, FontBold, FontItalic, FontUnderline, Alignment, SuperSub, ForeColor, BackColor, DataField, Caption, Format, Link, Language, PageBeforeAfter)
  VALUES ('rptDinamica', 'RptH-', 4, 'lblCapacita', 0, 'Label', 0, 1450, 10400, 280, 'Arial', 20, 0, 0, 0, 0, 0, 0, 16777215, '', '', '', 'capacita', 0, 0);
INSERT INTO Report (Report, Section, OrderBy, Name, [Index], Type, LeftX, TopY, Width, Height, FontName, FontSize, FontBold, FontItalic, FontUnderline, Alignment, SuperSub, ForeColor, BackColor, DataField, Caption, Format, Link, Language, PageBeforeAfter)
  VALUES ('rptDinamica', 'RptH-', 5, 'lblGlaser', 0, 'Label', 0, 1800, 10400, 280, 'Arial', 20, 0, 0, 0, 0, 0, 0, 16777215, '', '', '', 'glaser', 0, 0);
INSERT INTO Report (Report, Section, OrderBy, Name, [Index], Type, LeftX, TopY, Width, Height, FontName, FontSize, FontBold, FontItalic, FontUnderline, Alignment, SuperSub, ForeColor, BackColor, DataField, Caption, Format, Link, Language, PageBeforeAfter)
  VALUES ('rptDinamica', 'RptH-', 6, 'lblSuperficie', 0, 'Label', 0, 2150, 10400, 280, 'Arial', 20, 0, 0, 0, 0, 0, 0, 16777215, '', '', '', 'superficie', 0, 0);
INSERT INTO Report (Report, Section, OrderBy, Name, [Index], Type, LeftX, TopY, Width, Height, FontName, FontSize, FontBold, FontItalic, FontUnderline, Alignment, SuperSub, ForeColor, BackColor, DataField, Caption, Format, Link, Language, PageBeforeAfter)
  VALUES ('rptDinamica', 'RptH-', 7, 'picGlaser', 0, 'Picture', 0, 2600, 8000, 9000, 'Arial', 20, 0, 0, 0, 0, 0, 0, 16777215, '', 'Diagramma di Glaser', '', '', 0, 0);
