// The published numbers of the manufacturers' archives: results and types, archive numbers,
// table numbers within an archive and, for each table, the numbers of its fields. Negative
// field numbers are fields the archive library computes.
#pragma once

namespace LxKit {

// The archive library's result codes.
enum eArcRet : int {
    arcSUCCESS = 0,
    arcERROR = 1
};

// Which copy of an archive: the maker's (read-only) or the user's.
enum eArcType : int {
    arcLX = 0,
    arcUS = 1
};

// The archive numbers (each archive is one catalogue file).
enum eArcDB : int {
    arcDitta = 0,
    arcColl = 1,
    arcBruc = 2,
    arcGen = 3,
    arcCompCentr = 4,
    arcIsol = 5,
    arcPompe = 6,
    arcRadiat = 7,
    arcRefrig = 8,
    arcScamb = 9,
    arcUTA = 10,
    arcVasi = 11,
    arcValvInt = 12,
    arcValvSic = 13,
    arcVentilC = 14,
    arcValvGen = 15,
    arcVari = 16,
    arcTubi = 17,
    arcCamini = 18,
    arcCompL46 = 19,
    arcRiduttori = 20,
    arcPannelli = 21,
    arcMateriali = 22,
    arcStrutture = 23,
    arcPannFot = 24,
    arcPannSol = 25,
    arcSprinkler = 26,
    arcIdranti = 27
};

// The table numbers within an archive, named after their archive.
enum eArcTable : int {
    arcDittaTg = 0,
    arcDittaTAmb = 2,
    arcCollTg = 0,
    arcCollTi = 1,
    arcBrucTg = 0,
    arcBrucTi = 1,
    arcGenTg = 0,
    arcGenTi = 1,
    arcCompCentrTg = 0,
    arcCompCentrTi = 1,
    arcCompCentrTTipi = 2,
    arcIsolTg = 0,
    arcIsolTi = 1,
    arcIsolTSpess = 2,
    arcPompeTg = 0,
    arcPompeTi = 1,
    arcPompeTCurve = 2,
    arcPompeTPunti = 3,
    arcPompeTCoeff = 4,
    arcRadiatTg = 0,
    arcRadiatTi = 1,
    arcRefrigTg = 0,
    arcRefrigTi = 1,
    arcScambTg = 0,
    arcScambTi = 1,
    arcUTATg = 0,
    arcUTATi = 1,
    arcVasiTg = 0,
    arcVasiTi = 1,
    arcValvIntTg = 0,
    arcValvInrTi = 1,
    arcValvSicTg = 0,
    arcValvSicTi = 1,
    arcVentilCTg = 0,
    arcVentilCTi = 1,
    arcValvGenTg = 0,
    arcValvGenTi = 1,
    arcValvGenTGirig = 2,
    arcVariTg = 0,
    arcVariTi = 1,
    arcVariTDett = 2,
    arcTubiTg = 0,
    arcTubiTi = 1,
    arcTubiTImpg = 2,
    arcTubiTlImp = 3,
    arcCamTg = 0,
    arcCamTi = 1,
    arcCamTPezzi = 2,
    arcCamTTipol = 3,
    arcCamTFam = 4,
    arcCompL46Tg = 0,
    arcCompL46Ti = 1,
    arcCompL46TTipi = 2,
    arcRiduttTg = 0,
    arcRiduttTi = 1,
    arcRiduttTFlug = 2,
    arcRiduttTlFlu = 3,
    arcPannTg = 0,
    arcPannTi = 1,
    arcPannTTb = 2,
    arcPannTRt = 3,
    arcMaterTg = 0,
    arcMaterTi = 1,
    arcMaterTFamg = 2,
    arcMaterTImg = 3,
    arcStrutTg = 0,
    arcStrutTi = 1,
    arcStrutTs = 2,
    arcStrutTf = 3,
    arcPannFotTg = 0,
    arcPannFotTi = 1,
    arcPannSolTg = 0,
    arcPannSolTi = 1,
    arcSprinklerTg = 0,
    arcSprinklerTi = 1,
    arcIdrantiTg = 0,
    arcIdrantiTi = 1
};

// The field numbers of table arcDittaTg of archive arcDitta.
enum eArcDittaTg : int {
    arcDittaTgID = 0,
    arcDittaTgNOME = 1,
    arcDittaTgINDIRIZZO = 2,
    arcDittaTgCAP = 3,
    arcDittaTgCOMUNE = 4,
    arcDittaTgPROVINCIA = 5,
    arcDittaTgTELEFONO = 6,
    arcDittaTgFAX = 7,
    arcDittaTgINTERNET = 8,
    arcDittaTgEMAIL = 9,
    arcDittaTgNOTE = 10,
    arcDittaTgIMGPATH = 11
};

// The field numbers of table arcCollTg of archive arcColl.
enum eArcCollTg : int {
    arcCollTgIDMARCA = -1,
    arcCollTgCODE = 0,
    arcCollTgNOMEMARCA = 1,
    arcCollTgDATAAGG = 2,
    arcCollTgIMGPATH = 3
};

// The field numbers of table arcCollTi of archive arcColl.
enum eArcCollTi : int {
    arcCollTiCODE = 0,
    arcCollTiTIPO = 1,
    arcCollTiDIAMETRO = 2,
    arcCollTiK = 3,
    arcCollTiESPN = 4,
    arcCollTiNUMATTACCHI = 5,
    arcCollTiNOTE = 9,
    arcCollTiPREZZO = 10,
    arcCollTiIMGPATH = 11,
    arcCollTiPAGE = 12,
    arcCollTiCERTIF = 13,
    arcCollTiFUORIPRODUZ = 14,
    arcCollTiNORME = 15,
    arcCollTiAMBIENTI = 16,
    arcCollTiALTROAMB = 17
};

// The field numbers of table arcBrucTg of archive arcBruc.
enum eArcBrucTg : int {
    arcBrucTgIDMARCA = -2,
    arcBrucTgRANGEPOT = -1,
    arcBrucTgCODE = 0,
    arcBrucTgNOMEMARCA = 1,
    arcBrucTgTIPOCOMBUSTIB = 2,
    arcBrucTgTIPOCOMBUSTIO = 3,
    arcBrucTgTIPOPOTENZA = 4,
    arcBrucTgSTRTIPOCOMBUSTIB = 5,
    arcBrucTgSTRTIPOCOMBUSTIO = 6,
    arcBrucTgSTRTIPOPOTENZA = 7,
    arcBrucTgDATAAGG = 8,
    arcBrucTgIMGPATH = 9
};

// The field numbers of table arcBrucTi of archive arcBruc.
enum eArcBrucTi : int {
    arcBrucTiCODE = 0,
    arcBrucTiMODELLO = 1,
    arcBrucTiPOTMINIMA = 2,
    arcBrucTiPOTMASSIMA = 3,
    arcBrucTiPOTELETTR = 4,
    arcBrucTiACCESSORI = 5,
    arcBrucTiNOTE = 6,
    arcBrucTiPREZZO = 7,
    arcBrucTiIMGPATH = 8,
    arcBrucTiPAGE = 9,
    arcBrucTiCERTIF = 10,
    arcBrucTiFUORIPRODUZ = 11,
    arcBrucTiNORME = 12,
    arcBrucTiAMBIENTI = 13,
    arcBrucTiALTROAMB = 14
};

// The field numbers of table arcGenTg of archive arcGen.
enum eArcGenTg : int {
    arcGenTgIDMARCA = -2,
    arcGenTgRANGEPOT = -1,
    arcGenTgCODE = 0,
    arcGenTgNOMEMARCA = 1,
    arcGenTgSERIE = 2,
    arcGenTgTIPOAPP = 3,
    arcGenTgTIPOCOMBUSTIB = 4,
    arcGenTgTIPOCOMBRIF = 5,
    arcGenTgTIPOCOMBUSTIO = 6,
    arcGenTgTIPOPOTENZA = 7,
    arcGenTgTIPO = 8,
    arcGenTgTIPOISPESL = 9,
    arcGenTgSTRTIPOAPP = 10,
    arcGenTgSTRTIPOCOMBUSTIB = 11,
    arcGenTgSTRTIPOCOMBRIF = 12,
    arcGenTgSTRTIPOCOMBUSTIO = 13,
    arcGenTgSTRTIPOPOTENZA = 14,
    arcGenTgSTRTIPO = 15,
    arcGenTgSTRTIPOISPESL = 16,
    arcGenTgDATAAGG = 17,
    arcGenTgIMGPATH = 18
};

// The field numbers of table arcGenTi of archive arcGen.
enum eArcGenTi : int {
    arcGenTiCODE = 0,
    arcGenTiMODELLO = 1,
    arcGenTiPOTFOCNOM = 2,
    arcGenTiPOTFOCRID = 3,
    arcGenTiPOTUTNOM = 4,
    arcGenTiPOTUTRID = 5,
    arcGenTiRENDUT100 = 6,
    arcGenTiRENDUT30 = 7,
    arcGenTiPF = 8,
    arcGenTiPD = 9,
    arcGenTiPCAMBRUCSP = 10,
    arcGenTiPELBRUC = 11,
    arcGenTiKV = 12,
    arcGenTiAREANETTAINTTIR = 13,
    arcGenTiKVINTTIR = 14,
    arcGenTiCO2APNOM = 15,
    arcGenTiCO2APRID = 16,
    arcGenTiTFUMIAPNOM = 17,
    arcGenTiTFUMIAPRID = 18,
    arcGenTiDPCIRCCOMBPNOM = 19,
    arcGenTiDPCIRCCOMBPRID = 20,
    arcGenTiPMAXESERCIZIO = 21,
    arcGenTiCONTH2O = 22,
    arcGenTiCONDTRIT30 = 23,
    arcGenTiCONDTRIT50 = 24,
    arcGenTiGRUPPOTERMICO = 25,
    arcGenTiACCESSORI = 26,
    arcGenTiNOTE = 27,
    arcGenTiPREZZO = 28,
    arcGenTiIMGPATH = 29,
    arcGenTiCODPOMPA = 30,
    arcGenTiPAGE = 31,
    arcGenTiPFUMIPOSITIVA = 32,
    arcGenTiPORTFUMIPNOM = 33,
    arcGenTiPORTFUMIPRID = 34,
    arcGenTiDIAMSCARICOFUMI = 35,
    arcGenTiDNATTACCHIH2O = 36,
    arcGenTiCERTIF = 37,
    arcGenTiFUORIPRODUZ = 38,
    arcGenTiNORME = 39,
    arcGenTiAMBIENTI = 40,
    arcGenTiALTROAMB = 41
};

// The field numbers of table arcCompCentrTg of archive arcCompCentr.
enum eArcCompCentrTg : int {
    arcCompCentrTgIDMARCA = -2,
    arcCompCentrTgNUMDATI = -1,
    arcCompCentrTgCODE = 0,
    arcCompCentrTgNOMEMARCA = 1,
    arcCompCentrTgDESCRIZIONE = 2,
    arcCompCentrTgDATO1DESCR = 3,
    arcCompCentrTgDATO2DESCR = 4,
    arcCompCentrTgDATO3DESCR = 5,
    arcCompCentrTgDATO4DESCR = 6,
    arcCompCentrTgDATO5DESCR = 7,
    arcCompCentrTgDATO6DESCR = 8,
    arcCompCentrTgDATO7DESCR = 9,
    arcCompCentrTgDATO8DESCR = 10,
    arcCompCentrTgDATO9DESCR = 11,
    arcCompCentrTgDATO10DESCR = 12,
    arcCompCentrTgDATO1UM = 13,
    arcCompCentrTgDATO2UM = 14,
    arcCompCentrTgDATO3UM = 15,
    arcCompCentrTgDATO4UM = 16,
    arcCompCentrTgDATO5UM = 17,
    arcCompCentrTgDATO6UM = 18,
    arcCompCentrTgDATO7UM = 19,
    arcCompCentrTgDATO8UM = 20,
    arcCompCentrTgDATO9UM = 21,
    arcCompCentrTgDATO10UM = 22,
    arcCompCentrTgDATAAGG = 23,
    arcCompCentrTgIMGPATH = 25,
    arcCompCentrTgTIPOLOGIA = 26,
    arcCompCentrTgDESCRTIPOLOGIA = 27
};

// The field numbers of table arcCompCentrTi of archive arcCompCentr.
enum eArcCompCentrTi : int {
    arcCompCentrTiCODE = 0,
    arcCompCentrTiDATO1VALUE = 1,
    arcCompCentrTiDATO2VALUE = 2,
    arcCompCentrTiDATO3VALUE = 3,
    arcCompCentrTiDATO4VALUE = 4,
    arcCompCentrTiDATO5VALUE = 5,
    arcCompCentrTiDATO6VALUE = 6,
    arcCompCentrTiDATO7VALUE = 7,
    arcCompCentrTiDATO8VALUE = 8,
    arcCompCentrTiDATO9VALUE = 9,
    arcCompCentrTiDATO10VALUE = 10,
    arcCompCentrTiPREZZO = 11,
    arcCompCentrTiIMGPATH = 12,
    arcCompCentrTiPAGE = 13,
    arcCompCentrTiCERTIF = 14,
    arcCompCentrTiNOTE = 15,
    arcCompCentrTiFUORIPRODUZ = 16,
    arcCompCentrTiNORME = 17,
    arcCompCentrTiAMBIENTI = 18,
    arcCompCentrTiALTROAMB = 19
};

// The field numbers of table arcCompCentrTTipi of archive arcCompCentr.
enum eArcCompCentrTTipi : int {
    arcCompCentrTTipiID = 0,
    arcCompCentrTTipiIDTIPO = 1,
    arcCompCentrTTipiDESCR = 2,
    arcCompCentrTTipiBLOCCATO = 3,
    arcCompCentrTTipiDATO1DESCR = 4,
    arcCompCentrTTipiDATO2DESCR = 5,
    arcCompCentrTTipiDATO3DESCR = 6,
    arcCompCentrTTipiDATO4DESCR = 7,
    arcCompCentrTTipiDATO5DESCR = 8,
    arcCompCentrTTipiDATO6DESCR = 9,
    arcCompCentrTTipiDATO7DESCR = 10,
    arcCompCentrTTipiDATO8DESCR = 11,
    arcCompCentrTTipiDATO9DESCR = 12,
    arcCompCentrTTipiDATO10DESCR = 13,
    arcCompCentrTTipiDATO1UM = 14,
    arcCompCentrTTipiDATO2UM = 15,
    arcCompCentrTTipiDATO3UM = 16,
    arcCompCentrTTipiDATO4UM = 17,
    arcCompCentrTTipiDATO5UM = 18,
    arcCompCentrTTipiDATO6UM = 19,
    arcCompCentrTTipiDATO7UM = 20,
    arcCompCentrTTipiDATO8UM = 21,
    arcCompCentrTTipiDATO9UM = 22,
    arcCompCentrTTipiDATO10UM = 23
};

// The field numbers of table arcIsolTg of archive arcIsol.
enum eArcIsolTg : int {
    arcIsolTgIDMARCA = -1,
    arcIsolTgCODE = 0,
    arcIsolTgNOMEMARCA = 1,
    arcIsolTgDATAAGG = 2,
    arcIsolTgIMGPATH = 3
};

// The field numbers of table arcIsolTi of archive arcIsol.
enum eArcIsolTi : int {
    arcIsolTiCODE = 0,
    arcIsolTiMATERIALE = 1,
    arcIsolTiCONDUTTIV = 2,
    arcIsolTiSPESSORI = 3,
    arcIsolTiPREZZO = 4,
    arcIsolTiIMGPATH = 5,
    arcIsolTiPAGE = 6,
    arcIsolTiSPESSORIEX = 7,
    arcIsolTiCAMPOTEMP = 8,
    arcIsolTiCERTIF = 9,
    arcIsolTiNOTE = 10,
    arcIsolTiFUORIPRODUZ = 11,
    arcIsolTiNORME = 12,
    arcIsolTiAMBIENTI = 13,
    arcIsolTiALTROAMB = 14
};

// The field numbers of table arcIsolTSpess of archive arcIsol.
enum eArcIsolTSpess : int {
    arcIsolTSpessCODE = 0,
    arcIsolTSpessSPESSORE = 1,
    arcIsolTSpessPAGE = 2
};

// The field numbers of table arcPompeTg of archive arcPompe.
enum eArcPompeTg : int {
    arcPompeTgIDMARCA = -1,
    arcPompeTgCODE = 0,
    arcPompeTgNOMEMARCA = 1,
    arcPompeTgELETTRONICA = 2,
    arcPompeTgTIPO = 3,
    arcPompeTgIMPIEGOTIPO = 4,
    arcPompeTgDATAAGG = 5,
    arcPompeTgIMGPATH = 6,
    arcPompeTgPERGENERATORI = 7
};

// The field numbers of table arcPompeTi of archive arcPompe.
enum eArcPompeTi : int {
    arcPompeTiCODE = 0,
    arcPompeTiMODELLO = 1,
    arcPompeTiPOTENZAMIN = 2,
    arcPompeTiPOTENZAMAX = 3,
    arcPompeTiPOTENZAEL = 4,
    arcPompeTiNOTE = 5,
    arcPompeTiPREZZO = 6,
    arcPompeTiIMGPATH = 7,
    arcPompeTiPAGE = 8,
    arcPompeTiCERTIF = 9,
    arcPompeTiATTACCHI = 10,
    arcPompeTiFUORIPRODUZ = 11,
    arcPompeTiNORME = 12,
    arcPompeTiAMBIENTI = 13,
    arcPompeTiALTROAMB = 14
};

// The field numbers of table arcPompeTCurve of archive arcPompe.
enum eArcPompeTCurve : int {
    arcPompeTCurveCODE = 0,
    arcPompeTCurvePAGE = 1,
    arcPompeTCurveDESCR = 2,
    arcPompeTCurveVELOCITA = 3,
    arcPompeTCurveLIMITIW1 = 4,
    arcPompeTCurveLIMITIW2 = 5,
    arcPompeTCurveNUMPUNTI = 6
};

// The field numbers of table arcPompeTPunti of archive arcPompe.
enum eArcPompeTPunti : int {
    arcPompeTPuntiCODE = 0,
    arcPompeTPuntiPAGE = 1,
    arcPompeTPuntiNUMPUNTO = 2,
    arcPompeTPuntiW = 3,
    arcPompeTPuntiDP = 4
};

// The field numbers of table arcPompeTCoeff of archive arcPompe.
enum eArcPompeTCoeff : int {
    arcPompeTCoeffNUMCOEFF = 0,
    arcPompeTCoeffPAGE = 1,
    arcPompeTCoeffVALORE = 2
};

// The field numbers of table arcRadiatTg of archive arcRadiat.
enum eArcRadiatTg : int {
    arcRadiatTgIDMARCA = -1,
    arcRadiatTgCODE = 0,
    arcRadiatTgNOMEMARCA = 1,
    arcRadiatTgMODELLO = 2,
    arcRadiatTgMATERIALE = 3,
    arcRadiatTgDATAAGG = 10,
    arcRadiatTgIMGPATH = 11
};

// The field numbers of table arcRadiatTi of archive arcRadiat.
enum eArcRadiatTi : int {
    arcRadiatTiCODE = 0,
    arcRadiatTiTIPO = 1,
    arcRadiatTiALTEZZA = 2,
    arcRadiatTiINTERASSE = 3,
    arcRadiatTiLARGHEZZA = 4,
    arcRadiatTiPROFONDITA = 5,
    arcRadiatTiFILETTATURA = 6,
    arcRadiatTiQN = 7,
    arcRadiatTiESPONENTE = 8,
    arcRadiatTiCONTENUTO = 9,
    arcRadiatTiMASSA = 10,
    arcRadiatTiNOTE = 14,
    arcRadiatTiPREZZO = 15,
    arcRadiatTiIMGPATH = 16,
    arcRadiatTiPAGE = 17,
    arcRadiatTiCERTIF = 18,
    arcRadiatTiFUORIPRODUZ = 19,
    arcRadiatTiNORME = 20,
    arcRadiatTiAMBIENTI = 21,
    arcRadiatTiALTROAMB = 22
};

// The field numbers of table arcRefrigTg of archive arcRefrig.
enum eArcRefrigTg : int {
    arcRefrigTgRANGEPOT = -2,
    arcRefrigTgIDMARCA = -1,
    arcRefrigTgCODE = 0,
    arcRefrigTgNOMEMARCA = 1,
    arcRefrigTgSERIE = 2,
    arcRefrigTgAPPARECCHIO = 3,
    arcRefrigTgDATAAGG = 4,
    arcRefrigTgIMGPATH = 5
};

// The field numbers of table arcRefrigTi of archive arcRefrig.
enum eArcRefrigTi : int {
    arcRefrigTiCODE = 0,
    arcRefrigTiMODELLO = 1,
    arcRefrigTiPOTNOM = 2,
    arcRefrigTiPOTELETTR = 3,
    arcRefrigTiPOTAUSIL = 4,
    arcRefrigTiCOP = 5,
    arcRefrigTiTRIFERIM = 6,
    arcRefrigTiKV = 7,
    arcRefrigTiATTACCHI = 8,
    arcRefrigTiPRESSMAX = 9,
    arcRefrigTiNOTE = 10,
    arcRefrigTiPREZZO = 11,
    arcRefrigTiIMGPATH = 12,
    arcRefrigTiPAGE = 13,
    arcRefrigTiCERTIF = 14,
    arcRefrigTiFUORIPRODUZ = 15,
    arcRefrigTiCONTH2O = 16,
    arcRefrigTiCODPOMPA = 17,
    arcRefrigTiNORME = 18,
    arcRefrigTiAMBIENTI = 19,
    arcRefrigTiALTROAMB = 20
};

// The field numbers of table arcScambTg of archive arcScamb.
enum eArcScambTg : int {
    arcScambTgIDMARCA = -1,
    arcScambTgCODE = 0,
    arcScambTgNOMEMARCA = 1,
    arcScambTgSERIE = 2,
    arcScambTgAPPARECCHIO = 3,
    arcScambTgFLUIDOPRIMARIO = 4,
    arcScambTgDATAAGG = 5,
    arcScambTgIMGPATH = 6
};

// The field numbers of table arcScambTi of archive arcScamb.
enum eArcScambTi : int {
    arcScambTiCODE = 0,
    arcScambTiMODELLO = 1,
    arcScambTiPOTNOM = 2,
    arcScambTiTIPRIMARIO = 3,
    arcScambTiTISECONDARIO = 4,
    arcScambTiKV = 5,
    arcScambTiVOLUMEPRIM = 6,
    arcScambTiPIASTRE = 7,
    arcScambTiATTACCHIPRIM = 8,
    arcScambTiTEMPMAX = 9,
    arcScambTiPRESSMAX = 10,
    arcScambTiNOTE = 11,
    arcScambTiPREZZO = 12,
    arcScambTiIMGPATH = 13,
    arcScambTiPAGE = 14,
    arcScambTiCERTIF = 15,
    arcScambTiTUPRIMARIO = 16,
    arcScambTiTUSECONDARIO = 17,
    arcScambTiVOLUMESEC = 18,
    arcScambTiATTACCHISEC = 19,
    arcScambTiFUORIPRODUZ = 20,
    arcScambTiNORME = 21,
    arcScambTiAMBIENTI = 22,
    arcScambTiALTROAMB = 23
};

// The field numbers of table arcUTATg of archive arcUTA.
enum eArcUTATg : int {
    arcUTATgIDMARCA = -1,
    arcUTATgCODE = 0,
    arcUTATgNOMEMARCA = 1,
    arcUTATgSERIE = 2,
    arcUTATgAPPARECCHIO = 3,
    arcUTATgDATAAGG = 4,
    arcUTATgIMGPATH = 5
};

// The field numbers of table arcUTATi of archive arcUTA.
enum eArcUTATi : int {
    arcUTATiCODE = 0,
    arcUTATiMODELLO = 1,
    arcUTATiKVCALDO = 2,
    arcUTATiKVFREDDO = 3,
    arcUTATiKVPOST = 4,
    arcUTATiQARIAMAND = 5,
    arcUTATiQARIARIPR = 6,
    arcUTATiFILTRI = 7,
    arcUTATiUMIDIFICAZIONE = 8,
    arcUTATiRECUPERATORE = 9,
    arcUTATiPOTELMANDATA = 10,
    arcUTATiPOTELRIPRESA = 11,
    arcUTATiNOTE = 12,
    arcUTATiPREZZO = 13,
    arcUTATiIMGPATH = 14,
    arcUTATiPAGE = 15,
    arcUTATiCERTIF = 16,
    arcUTATiFUORIPRODUZ = 17,
    arcUTATiNORME = 18,
    arcUTATiAMBIENTI = 19,
    arcUTATiALTROAMB = 20
};

// The field numbers of table arcVasiTg of archive arcVasi.
enum eArcVasiTg : int {
    arcVasiTgIDMARCA = -1,
    arcVasiTgCODE = 0,
    arcVasiTgNOMEMARCA = 1,
    arcVasiTgDATAAGG = 2,
    arcVasiTgIMGPATH = 3
};

// The field numbers of table arcVasiTi of archive arcVasi.
enum eArcVasiTi : int {
    arcVasiTiCODE = 0,
    arcVasiTiMODELLO = 1,
    arcVasiTiUSO = 2,
    arcVasiTiATTACCO = 3,
    arcVasiTiPRESSIONE = 4,
    arcVasiTiTEMPERATURA = 5,
    arcVasiTiCAPACITA = 6,
    arcVasiTiCOLLAUDATO = 7,
    arcVasiTiNOTE = 11,
    arcVasiTiPREZZO = 12,
    arcVasiTiIMGPATH = 13,
    arcVasiTiPAGE = 14,
    arcVasiTiCERTIF = 15,
    arcVasiTiFUORIPRODUZ = 16,
    arcVasiTiNORME = 17,
    arcVasiTiAMBIENTI = 18,
    arcVasiTiALTROAMB = 19
};

// The field numbers of table arcValvIntTg of archive arcValvInt.
enum eArcValvIntTg : int {
    arcValvIntTgIDMARCA = -1,
    arcValvIntTgCODE = 0,
    arcValvIntTgNOMEMARCA = 1,
    arcValvIntTgDATAAGG = 2,
    arcValvIntTgIMGPATH = 3
};

// The field numbers of the Ti table of archive arcValvInt.
enum eArcValvIntTi : int {
    arcValvIntTiCODE = 0,
    arcValvIntTiMODELLO = 1,
    arcValvIntTiDIAMETRO = 2,
    arcValvIntTiQ_METANO = 3,
    arcValvIntTiDP_METANO = 4,
    arcValvIntTiEXP_METANO = 5,
    arcValvIntTiQ_GPL = 6,
    arcValvIntTiDP_GPL = 7,
    arcValvIntTiEXP_GPL = 8,
    arcValvIntTiQ_GASOLIO = 9,
    arcValvIntTiDP_GASOLIO = 10,
    arcValvIntTiEXP_GASOLIO = 11,
    arcValvIntTiQ_OLIOCOMB = 12,
    arcValvIntTiDP_OLIOCOMB = 13,
    arcValvIntTiEXP_OLIOCOMB = 14,
    arcValvIntTiNOTE = 15,
    arcValvIntTiPREZZO = 16,
    arcValvIntTiIMGPATH = 17,
    arcValvIntTiPAGE = 18,
    arcValvIntTiCERTIF = 19,
    arcValvIntTiFUORIPRODUZ = 20,
    arcValvIntTiNORME = 21,
    arcValvIntTiAMBIENTI = 22,
    arcValvIntTiALTROAMB = 23
};

// The field numbers of table arcValvSicTg of archive arcValvSic.
enum eArcValvSicTg : int {
    arcValvSicTgIDMARCA = -1,
    arcValvSicTgCODE = 0,
    arcValvSicTgNOMEMARCA = 1,
    arcValvSicTgDATAAGG = 2,
    arcValvSicTgIMGPATH = 3
};

// The field numbers of table arcValvSicTi of archive arcValvSic.
enum eArcValvSicTi : int {
    arcValvSicTiCODE = 0,
    arcValvSicTiMODELLO = 1,
    arcValvSicTiMISURA = 2,
    arcValvSicTiDIAMETRO = 3,
    arcValvSicTiDIAMETROSC = 4,
    arcValvSicTiK = 5,
    arcValvSicTiPOTENZASC = 6,
    arcValvSicTiPRESSTAR = 7,
    arcValvSicTiSOVRAPRESS = 8,
    arcValvSicTiSOVRAPRESSCH = 9,
    arcValvSicTiNOTE = 13,
    arcValvSicTiPREZZO = 14,
    arcValvSicTiIMGPATH = 15,
    arcValvSicTiPAGE = 16,
    arcValvSicTiCERTIF = 17,
    arcValvSicTiFUORIPRODUZ = 18,
    arcValvSicTiNORME = 19,
    arcValvSicTiAMBIENTI = 20,
    arcValvSicTiALTROAMB = 21
};

// The field numbers of table arcVentilCTg of archive arcVentilC.
enum eArcVentilCTg : int {
    arcVentilCTgIDMARCA = -1,
    arcVentilCTgCODE = 0,
    arcVentilCTgNOMEMARCA = 1,
    arcVentilCTgMODELLO = 2,
    arcVentilCTgAPPARECCHIO = 3,
    arcVentilCTgANCHEFREDDO = 4,
    arcVentilCTgDATAAGG = 11,
    arcVentilCTgIMGPATH = 12
};

// The field numbers of table arcVentilCTi of archive arcVentilC.
enum eArcVentilCTi : int {
    arcVentilCTiCODE = 0,
    arcVentilCTiTIPO = 1,
    arcVentilCTiALTEZZA = 2,
    arcVentilCTiLARGHEZZA = 3,
    arcVentilCTiPROFONDITA = 4,
    arcVentilCTiFILETTATURA = 5,
    arcVentilCTiCONTENUTO = 6,
    arcVentilCTiMASSA = 7,
    arcVentilCTiK = 8,
    arcVentilCTiESPN = 9,
    arcVentilCTiPMAXRISC = 10,
    arcVentilCTiPMEDRISC = 11,
    arcVentilCTiPMINRISC = 12,
    arcVentilCTiQNOMRISC = 13,
    arcVentilCTiESPQ = 14,
    arcVentilCTiPMAXRAFFRTOT = 15,
    arcVentilCTiPMEDRAFFRTOT = 16,
    arcVentilCTiPMINRAFFRTOT = 17,
    arcVentilCTiQNOMRAFFR = 18,
    arcVentilCTiPMAXRAFFRSENS = 19,
    arcVentilCTiPMEDRAFFRSENS = 20,
    arcVentilCTiPMINRAFFRSENS = 21,
    arcVentilCTiNOTE = 25,
    arcVentilCTiPREZZO = 26,
    arcVentilCTiIMGPATH = 27,
    arcVentilCTiPAGE = 28,
    arcVentilCTiCERTIF = 29,
    arcVentilTiFUORIPRODUZ = 30,
    arcVentilTiNORME = 31,
    arcVentilTiAMBIENTI = 32,
    arcVentilTiALTROAMB = 33
};

// The field numbers of table arcValvGenTg of archive arcValvGen.
enum eArcValvGenTg : int {
    arcValvGenTgIDMARCA = -3,
    arcValvGenTgCODE = 0,
    arcValvGenTgCATEGORIA = 1,
    arcValvGenTgREGOLABILE = 2,
    arcValvGenTgNOMEMARCA = 3,
    arcValvGenTgDATAAGG = 4,
    arcValvGenTgIMGPATH = 5
};

// The field numbers of table arcValvGenTi of archive arcValvGen.
enum eArcValvGenTi : int {
    arcValvGenTiCODE = 0,
    arcValvGenTiTIPO = 2,
    arcValvGenTiMODELLO = 3,
    arcValvGenTiDIAMETRO = 4,
    arcValvGenTiK = 5,
    arcValvGenTiESPN = 6,
    arcValvGenTiPORTATAEQ = 7,
    arcValvGenTiDMIN = 8,
    arcValvGenTiDMAX = 9,
    arcValvGenTiREGOLABILE = 13,
    arcValvGenTiNOTE = 14,
    arcValvGenTiPREZZO = 15,
    arcValvGenTiIMGPATH = 16,
    arcValvGenTiPAGE = 17,
    arcValvGenTiKVMIN = 18,
    arcValvGenTiKVMAX = 19,
    arcValvGenTiCERTIF = 20,
    arcValvTiFUORIPRODUZ = 21,
    arcValvTiNORME = 22,
    arcValvTiAMBIENTI = 23,
    arcValvTiALTROAMB = 24
};

// The field numbers of table arcValvGenTGirig of archive arcValvGen.
enum eArcValvGenTGiri : int {
    arcValvGenTGiriCODE = 3,
    arcValvGenTGiriPOSIZIONE = 1,
    arcValvGenTGiriKV = 2,
    arcValvGenTGiriPAGE = 0
};

// The field numbers of table arcVariTg of archive arcVari.
enum eArcVariTg : int {
    arcVariTgIDMARCA = -2,
    arcVariTgCODE = 0,
    arcVariTgCATEGORIA = 1,
    arcVariTgNOMEMARCA = 2,
    arcVariTgDATAAGG = 3,
    arcVariTgIMGPATH = 4
};

// The field numbers of table arcVariTi of archive arcVari.
enum eArcVariTi : int {
    arcVariTiCODE = 0,
    arcVariTiTIPO = 2,
    arcVariTiMODELLO = 3,
    arcVariTiK = 4,
    arcVariTiESPN = 5,
    arcVariTiPHI = 6,
    arcVariTiNOTE = 10,
    arcVariTiPREZZO = 11,
    arcVariTiIMGPATH = 12,
    arcVariTiPAGE = 13,
    arcVariTiCERTIF = 14,
    arcVariTiFUORIPRODUZ = 15,
    arcVariTiNORME = 16,
    arcVariTiAMBIENTI = 17,
    arcVariTiALTROAMB = 18
};

// The field numbers of table arcVariTDett of archive arcVari.
enum eArcVariTDett : int {
    arcVariTDettCODE = 0,
    arcVariTDettDESCRIZIONE = 1,
    arcVariTDettQUANTITA = 2,
    arcVariTDettIMGPATH = 4,
    arcVariTDettPAGE = 5
};

// The field numbers of table arcTubiTg of archive arcTubi.
enum eArcTubiTg : int {
    arcTubiTgIDMARCA = -2,
    arcTubiTgCODE = 0,
    arcTubiTgNOMEMARCA = 14,
    arcTubiTgDENOMINAZIONE = 1,
    arcTubiTgIMPIEGO = 2,
    arcTubiTgMATERALE = 13,
    arcTubiTgMASSAVOL = 3,
    arcTubiTgFORMULA_DP = 4,
    arcTubiTgFORMULA_DISP = 5,
    arcTubiTgHW_NUOVO = 6,
    arcTubiTgHW_USATO = 7,
    arcTubiTgRUGOSITA = 8,
    arcTubiTgCONDUTTIVITA = 9,
    arcTubiTgPN = 10,
    arcTubiTgRIVESTIMENTI = 11,
    arcTubiTgNOTE = 12,
    arcTubiTgDATAAGG = 16,
    arcTubiTgIMGPATH = 15
};

// The field numbers of table arcTubiTi of archive arcTubi.
enum eArcTubiTi : int {
    arcTubiTiCODE = 0,
    arcTubiTiDIAMNOM = 1,
    arcTubiTiDIAMEST = 2,
    arcTubiTiDIAMINT = 3,
    arcTubiTiNOTE = 7,
    arcTubiTiCODISOL = 8,
    arcTubiTiSPESSISOL = 9,
    arcTubiTiSPESSORE = 10,
    arcTubiTiVOLUMELIN = 11,
    arcTubiTiMASSALIN = 12,
    arcTubiTiPREZZO = 13,
    arcTubiTiIMGPATH = 14,
    arcTubiTiPAGE = 15,
    arcTubiTiCERTIF = 16,
    arcTubiTiFUORIPRODUZ = 17,
    arcTubiTiNORME = 18,
    arcTubiTiAMBIENTI = 19,
    arcTubiTiALTROAMB = 20
};

// The field numbers of table arcTubiTImpg of archive arcTubi.
enum eArcTubiTImpg : int {
    arcTubiTImpgCODE = 0,
    arcTubiTImpgSIMBOLO = 1,
    arcTubiTImpgDESCRIZIONE = 2
};

// The field numbers of table arcTubiTlImp of archive arcTubi.
enum eArcTubiTlImp : int {
    arcTubiTlImpCODE = 0,
    arcTubiTlImpPAGE = 1,
    arcTubiTlImpIMPIEGO = 2
};

// The field numbers of table arcCamTg of archive arcCamini.
enum eArcCamTg : int {
    arcCamTgIDMARCA = -1,
    arcCamTgCODE = 0,
    arcCamTgNOMEMARCA = 1,
    arcCamTgSERIE = 2,
    arcCamTgMATERIALE = 3,
    arcCamTgTIPOFUNZ = 4,
    arcCamTgTIPOSEZIONE = 5,
    arcCamTgFORMA = 6,
    arcCamTgSTRFORMA = 7,
    arcCamTgPERCAMSINGOLI = 8,
    arcCamTgPERCAMTIPOB = 9,
    arcCamTgPERCAMTIPOC = 10,
    arcCamTgPERCANALEFUMO = 11,
    arcCamTgPERESTERNO = 12,
    arcCamTgPERRITUBAZIONE = 13,
    arcCamTgPERCAMPRESSIONE = 14,
    arcCamTgPRESSIONEMAX = 15,
    arcCamTgCERTIF = 16,
    arcCamTgNOTE = 17,
    arcCamTgDATAAGG = 18,
    arcCamTgIMGPATH = 19,
    arcCamTgCAPITOLPATH = 20,
    arcCamTgNORME = 21,
    arcCamTgAMBIENTI = 22,
    arcCamTgALTROAMB = 23
};

// The field numbers of table arcCamTi of archive arcCamini.
enum eArcCamTi : int {
    arcCamTiCODE = 0,
    arcCamTiMISURA1 = 1,
    arcCamTiMISURA2 = 2,
    arcCamTiAREA = 3,
    arcCamTiPERIMETRO = 4,
    arcCamTiRUGOSITA = 5,
    arcCamTiRESISTTERM = 6,
    arcCamTiSPESSORE = 7,
    arcCamTiNOTE = 8,
    arcCamTiPREZZO = 9,
    arcCamTiIMGPATH = 10,
    arcCamTiPAGE = 11,
    arcCamTiFUORIPROD = 12
};

// The field numbers of table arcCamTTipol of archive arcCamini.
enum eArcCamTTipo : int {
    arcCamTTipolIDTIPO = 0,
    arcCamTTipolDESCR = 1,
    arcCamTTipolPEZZOINLINEA = 2,
    arcCamTTipolSIMB1DESCR = 3,
    arcCamTTipolSIMB2DESCR = 4,
    arcCamTTipolSIMB3DESCR = 5,
    arcCamTTipolSIMB4DESCR = 6,
    arcCamTTipolSIMB5DESCR = 7,
    arcCamTTipolSIMB6DESCR = 8,
    arcCamTTipolSIMB7DESCR = 9,
    arcCamTTipolSIMB8DESCR = 10,
    arcCamTTipolSIMB9DESCR = 11,
    arcCamTTipolSIMB10DESCR = 12,
    arcCamTTipolDATO1DESCR = 13,
    arcCamTTipolDATO2DESCR = 14,
    arcCamTTipolDATO3DESCR = 15,
    arcCamTTipolDATO4DESCR = 16,
    arcCamTTipolDATO5DESCR = 17,
    arcCamTTipolDATO6DESCR = 18,
    arcCamTTipolDATO7DESCR = 19,
    arcCamTTipolDATO8DESCR = 20,
    arcCamTTipolDATO9DESCR = 21,
    arcCamTTipolDATO10DESCR = 22,
    arcCamTTipolDATO1UM = 23,
    arcCamTTipolDATO2UM = 24,
    arcCamTTipolDATO3UM = 25,
    arcCamTTipolDATO4UM = 26,
    arcCamTTipolDATO5UM = 27,
    arcCamTTipolDATO6UM = 28,
    arcCamTTipolDATO7UM = 29,
    arcCamTTipolDATO8UM = 30,
    arcCamTTipolDATO9UM = 31,
    arcCamTTipolDATO10UM = 32,
    arcCamTTipolIMGPATH = 33,
    arcCamTTipolNOTE = 34
};

// The field numbers of table arcCamTFam of archive arcCamini.
enum eArcCamTFam : int {
    arcCamTFamIDFAMIGLIA = 0,
    arcCamTFamIDTIPO = 1,
    arcCamTFamDESCR = 2,
    arcCamTFamDESCRTIPOLOGIA = 3
};

// The field numbers of table arcCamTPezzi of archive arcCamini.
enum eArcCamTPezzi : int {
    arcCamTPezziCODE = 0,
    arcCamTPezziPAGE = 1,
    arcCamTPezziIDFAM = 2,
    arcCamTPezziDESCRTIPOLOGIA = 3,
    arcCamTPezziDESCRFAMIGLIA = 4,
    arcCamTPezziDESCRIZIONE = 5,
    arcCamTPezziACCCANALE = 6,
    arcCamTPezziACCCAMINO = 7,
    arcCamTPezziCOEFFACC = 8,
    arcCamTPezziALTEZZA = 9,
    arcCamTPezziMASSA = 10,
    arcCamTPezziNOTE = 11,
    arcCamTPezziIMGPATH = 12,
    arcCamTPezziMISURA1 = 13,
    arcCamTPezziMISURA2 = 14,
    arcCamTPezziMISURA3 = 15,
    arcCamTPezziMISURA4 = 16,
    arcCamTPezziMISURA5 = 17,
    arcCamTPezziMISURA6 = 18,
    arcCamTPezziMISURA7 = 19,
    arcCamTPezziMISURA8 = 20,
    arcCamTPezziMISURA9 = 21,
    arcCamTPezziMISURA10 = 22
};

// The field numbers of table arcCompL46Tg of archive arcCompL46.
enum eArcCompL46Tg : int {
    arcCompL46TgIDMARCA = -1,
    arcCompL46TgCODE = 0,
    arcCompL46TgNOMEMARCA = 1,
    arcCompL46TgDESCRIZIONE = 2,
    arcCompL46TgTIPOLOGIA = 3,
    arcCompL46TgDESCRTIPOLOGIA = 4,
    arcCompL46TgDATAAGG = 5,
    arcCompL46TgIMGPATH = 6
};

// The field numbers of table arcCompL46Ti of archive arcCompL46.
enum eArcCompL46Ti : int {
    arcCompL46TiCODE = 0,
    arcCompL46TiPAGE = 1,
    arcCompL46TiMODELLO = 2,
    arcCompL46TiMISURA = 3,
    arcCompL46TiDESCRIZIONE = 4,
    arcCompL46TiNOTE = 5,
    arcCompL46TiCERTIF = 6,
    arcCompL46TiNORME = 7,
    arcCompL46TiAMBIENTI = 8,
    arcCompL46TiALTROAMB = 9,
    arcCompL46TiPREZZO = 10,
    arcCompL46TiIMGPATH = 11,
    arcCompL46TiFUORIPRODUZ = 12
};

// The field numbers of table arcCompL46TTipi of archive arcCompL46.
enum eArcCompL46TTipi : int {
    arcCompL46TTipiID = 0,
    arcCompL46TTipiIDTIPO = 1,
    arcCompL46TTipiDESCR = 2,
    arcCompL46TTipiBLOCCATO = 3
};

// The field numbers of table arcRiduttTg of archive arcRiduttori.
enum eArcRiduttTg : int {
    arcRiduttTgIDMARCA = -1,
    arcRiduttTgCODE = 0,
    arcRiduttTgNOMEMARCA = 1,
    arcRiduttTgSERIE = 2,
    arcRiduttTgFLUIDI = 3,
    arcRiduttTgDATAAGG = 4,
    arcRiduttTgIMGPATH = 5,
    arcRiduttTgTIPOLOGIA = 6
};

// The field numbers of table arcRiduttTi of archive arcRiduttori.
enum eArcRiduttTi : int {
    arcRiduttTiCODE = 0,
    arcRiduttTiPAGE = 1,
    arcRiduttTiTIPO = 2,
    arcRiduttTiMODELLO = 3,
    arcRiduttTiDIAMETRO = 4,
    arcRiduttTiAREARIF = 5,
    arcRiduttTiWLIM = 6,
    arcRiduttTiPMAXMONTE = 7,
    arcRiduttTiPMINVALLE = 8,
    arcRiduttTiPMAXVALLE = 9,
    arcRiduttTiTMAXESERC = 10,
    arcRiduttTiNOTE = 11,
    arcRiduttTiCERTIF = 12,
    arcRiduttTiPREZZO = 13,
    arcRiduttTiIMGPATH = 14,
    arcRiduttTiFUORIPRODUZ = 15,
    arcRiduttTiNORME = 16,
    arcRiduttTiAMBIENTI = 17,
    arcRiduttTiALTROAMB = 18
};

// The field numbers of table arcRiduttTFlug of archive arcRiduttori.
enum eArcRiduttTFlug : int {
    arcRiduttTFlugCODE = 0,
    arcRiduttTFlugSIMBOLO = 1,
    arcRiduttTFlugDESCRIZIONE = 2
};

// The field numbers of table arcRiduttTlFlu of archive arcRiduttori.
enum eArcRiduttTlFlu : int {
    arcRiduttTlFluCODE = 0,
    arcRiduttTlFluPAGE = 1,
    arcRiduttTlFluFLUIDO = 2
};

// The field numbers of table arcPannTg of archive arcPannelli.
enum eArcPannTg : int {
    arcPannTgIDMARCA = -1,
    arcPannTgCODE = 0,
    arcPannTgNOMEMARCA = 1,
    arcPannTgSERIE = 2,
    arcPannTgDATAAGG = 3,
    arcPannTgIMGPATH = 4
};

// The field numbers of table arcPannTi of archive arcPannelli.
enum eArcPannTi : int {
    arcPannTiCODE = 0,
    arcPannTiMODELLO = 1,
    arcPannTiCODISOL = 2,
    arcPannTiSPESSORE = 3,
    arcPannTiSPESSORESTD = 4,
    arcPannTiBUGNE = 5,
    arcPannTiHBUGNA = 6,
    arcPannTiRBUGNA = 7,
    arcPannTiPASSOMIN = 8,
    arcPannTiPASSOMAX = 9,
    arcPannTiPASSOSTEP = 10,
    arcPannTiNOTE = 11,
    arcPannTiPREZZO = 12,
    arcPannTiIMGPATH = 13,
    arcPannTiPAGE = 14,
    arcPannTiCERTIF = 15,
    arcPannTiFUORIPRODUZ = 16,
    arcPannTiNORME = 17,
    arcPannTiAMBIENTI = 18,
    arcPannTiALTROAMB = 19,
    arcPannTiTUBAZIONI = 20
};

// The field numbers of table arcPannTTb of archive arcPannelli.
enum eArcPannTTb : int {
    arcPannTTbCODTUBO = 0,
    arcPannTTbPAGTUBO = 1,
    arcPannTTbCODARCH = 2,
    arcPannTTbROTOLI = 3
};

// The field numbers of table arcPannTRt of archive arcPannelli.
enum eArcPannTRt : int {
    arcPannTRtCODE = 0,
    arcPannTRtLUNGHEZZA = 1,
    arcPannTRtPAGE = 2
};

// The field numbers of table arcMaterTg of archive arcMateriali.
enum eArcMatTg : int {
    arcMatTgIDFAMIGLIA = -2,
    arcMatTgIDMARCA = -1,
    arcMatTgCODE = 0,
    arcMatTgNOMEMARCA = 1,
    arcMatTgFAMIGLIA = 2,
    arcMatTgDESCRIZ = 3,
    arcMatTgNORMAUNI = 4,
    arcMatTgTIPODIS = 5,
    arcMatTgDATAAGG = 6,
    arcMatTgIMGPATH = 7
};

// The field numbers of table arcMaterTi of archive arcMateriali.
enum eArcMatTi : int {
    arcMatTiCODE = 0,
    arcMatTiPAGE = 1,
    arcMatTiDESCR = 2,
    arcMatTiCONDUTT = 3,
    arcMatTiMAGGIORAZ = 4,
    arcMatTiPERMEANZ50 = 5,
    arcMatTiPERMEANZ95 = 6,
    arcMatTiCAPACTERM = 7,
    arcMatTiMASSAVOL = 8,
    arcMatTiMASSASUP = 9,
    arcMatTiRESISTENZA = 10,
    arcMatTiTRASMITTANZA = 11,
    arcMatTiSPESSORESTD = 12,
    arcMatTiCODICEUNI = 13,
    arcMatTiTIPOBLOCCO = 14,
    arcMatTiPERCFORATURA = 15,
    arcMatTiTIPOFORATURA = 16,
    arcMatTiTIPODIS = 17,
    arcMatTiIMGPATH = 18,
    arcMatTiFUORIPRODUZ = 19,
    arcMatTiNORME = 20,
    arcMatTiNOTE = 21
};

// The field numbers of table arcMaterTFamg of archive arcMateriali.
enum eArcMatTf : int {
    arcMatTfCODE = 0,
    arcMatTfDESCR = 1,
    arcMatTfUSO = 2,
    arcMatTfTIPODIS = 3,
    arcMatTfISDEFAULT = 4
};

// The field numbers of table arcMaterTImg of archive arcMateriali.
enum eArcMatTImg : int {
    arcMatTImgCODE = 0,
    arcMatTImgCLASS = 1,
    arcMatTImgDESCR = 2
};

// The field numbers of table arcStrutTg of archive arcStrutture.
enum eArcStrutTg : int {
    arcStrutTgIDMARCA = -1,
    arcStrutTgCODE = 0,
    arcStrutTgNOMEMARCA = 1,
    arcStrutTgDESCRIZ = 2,
    arcStrutTgTIPO = 3,
    arcStrutTgDATAAGG = 4,
    arcStrutTgIMGPATH = 5,
    arcStrutTgCATEGO = 6,
    arcStrutTgSUBCATEGO = 7
};

// The field numbers of table arcStrutTi of archive arcStrutture.
enum eArcStrutTi : int {
    arcStrutTiCODE = 0,
    arcStrutTiPAGE = 1,
    arcStrutTiDESCR = 2,
    arcStrutTiUPOT = 3,
    arcStrutTiSPESS = 4,
    arcStrutTiMASSASUP = 5,
    arcStrutTiPERMEANZA = 6,
    arcStrutTiPOTFONOISOL = 7,
    arcStrutTiC = 8,
    arcStrutTiCTR = 9,
    arcStrutTiISOLCALP = 10,
    arcStrutTiCI = 11,
    arcStrutTiPROVDATI = 12,
    arcStrutTiNOTE = 13,
    arcStrutTiCERTIF = 14,
    arcStrutTiIMGPATH = 15,
    arcStrutTiFUORIPRODUZ = 16,
    arcStrutTiNORME = 17,
    arcStrutTiUPOTSOFF = 18,
    arcStrutTiUPOTPAV = 19,
    arcStrutTiTIPO = 20,
    arcStrutTiCON_STRATI = 21,
    arcStrutTiRW_UNICO = 22,
    arcStrutTiLW_UNICO = 23
};

// The field numbers of table arcStrutTs of archive arcStrutture.
enum eArcStrutTs : int {
    arcStrutTsCOUNTER = -1,
    arcStrutTsCODE = 0,
    arcStrutTsSTRATO = 1,
    arcStrutTsCODMATR = 2,
    arcStrutTsDESCR = 3,
    arcStrutTsSPESS = 4,
    arcStrutTsCONDUTT = 5,
    arcStrutTsMAGGIORAZ = 6,
    arcStrutTsPERMEANZ50 = 7,
    arcStrutTsPERMEANZ95 = 8,
    arcStrutTsCAPACTERM = 9,
    arcStrutTsMASSAVOL = 10,
    arcStrutTsMASSASUP = 11,
    arcStrutTsRESISTENZA = 12,
    arcStrutTsTRASMITTANZA = 13,
    arcStrutTsSPESSORESTD = 14,
    arcStrutTsTIPODIS = 15,
    arcStrutTsIMGPATH = 16,
    arcStrutTsPASSOMIN = 17,
    arcStrutTsPASSOMAX = 18,
    arcStrutTsPASSOSTEP = 19,
    arcStrutTsCODPANNELLO = 20,
    arcStrutTsCODFAMIGLIA = 21
};

// The field numbers of table arcStrutTf of archive arcStrutture.
enum eArcStrutTf : int {
    arcStrutTfCODE = 0,
    arcStrutTfPAGE = 1,
    arcStrutTfTIPOCALC = 2,
    arcStrutTf0100 = 3,
    arcStrutTf0125 = 4,
    arcStrutTf0160 = 5,
    arcStrutTf0200 = 6,
    arcStrutTf0250 = 7,
    arcStrutTf0315 = 8,
    arcStrutTf0400 = 9,
    arcStrutTf0500 = 10,
    arcStrutTf0630 = 11,
    arcStrutTf0800 = 12,
    arcStrutTf1000 = 13,
    arcStrutTf1250 = 14,
    arcStrutTf1600 = 15,
    arcStrutTf2000 = 16,
    arcStrutTf2500 = 17,
    arcStrutTf3150 = 18
};

// The field numbers of table arcPannSolTg of archive arcPannSol.
enum eArcPannSolTg : int {
    arcPannSolTgIDMARCA = -1,
    arcPannSolTgCODE = 0,
    arcPannSolTgNOMEMARCA = 1,
    arcPannSolTgSERIE = 2,
    arcPannSolTgDESCRIZIONE = 3,
    arcPannSolTgTIPOAPP = 4,
    arcPannSolTgDATAAGG = 5,
    arcPannSolTgIMGPATH = 6
};

// The field numbers of table arcPannSolTi of archive arcPannSol.
enum eArcPannSolTi : int {
    arcPannSolTiCODE = 0,
    arcPannSolTiPAGE = 1,
    arcPannSolTiMODELLO = 2,
    arcPannSolTiSUPUTILE = 3,
    arcPannSolTiSUPLORDA = 4,
    arcPannSolTiETACOLL = 5,
    arcPannSolTiCOEFFA1 = 6,
    arcPannSolTiCOEFFA2 = 7,
    arcPannSolTiFATTIAM = 8,
    arcPannSolTiVOLACCUMULO = 9,
    arcPannSolTiPERDACCUMULO = 10,
    arcPannSolTiNOTE = 11,
    arcPannSolTiPREZZO = 12,
    arcPannSolTiIMGPATH = 13,
    arcPannSolTiCERTIF = 14,
    arcPannSolTiFUORIPRODUZ = 15,
    arcPannSolTiNORME = 16,
    arcPannSolTiAMBIENTI = 17,
    arcPannSolTiALTROAMB = 18
};

// The field numbers of table arcPannFotTg of archive arcPannFot.
enum eArcPannFotTg : int {
    arcPannFotTgIDMARCA = -1,
    arcPannFotTgCODE = 0,
    arcPannFotTgNOMEMARCA = 1,
    arcPannFotTgSERIE = 2,
    arcPannFotTgDESCRIZIONE = 3,
    arcPannFotTgTIPOAPP = 4,
    arcPannFotTgDATAAGG = 5,
    arcPannFotTgIMGPATH = 6
};

// The field numbers of table arcPannFotTi of archive arcPannFot.
enum eArcPannFotTi : int {
    arcPannFotTiCODE = 0,
    arcPannFotTiPAGE = 1,
    arcPannFotTiMODELLO = 2,
    arcPannFotTiPOTNOM = 3,
    arcPannFotTiSUPUTILE = 4,
    arcPannFotTiSUPLORDA = 5,
    arcPannFotTiNOTE = 6,
    arcPannFotTiPREZZO = 7,
    arcPannFotTiIMGPATH = 8,
    arcPannFotTiCERTIF = 9,
    arcPannFotTiFUORIPRODUZ = 10,
    arcPannFotTiNORME = 11,
    arcPannFotTiAMBIENTI = 12,
    arcPannFotTiALTROAMB = 13
};

// The field numbers of table arcSprinklerTg of archive arcSprinkler.
enum eArcSprinkTg : int {
    arcSprinkTgIDMARCA = -1,
    arcSprinkTgCODE = 0,
    arcSprinkTgNOMEMARCA = 1,
    arcSprinkTgSERIE = 2,
    arcSprinkTgDATAAGG = 3,
    arcSprinkTgIMGPATH = 4
};

// The field numbers of table arcSprinklerTi of archive arcSprinkler.
enum eArcSprinkTi : int {
    arcSprinkTiCODE = 0,
    arcSprinkTiPAGE = 1,
    arcSprinkTiMODELLO = 2,
    arcSprinkTiTIPOAPP = 3,
    arcSprinkTiPOSIZIONE = 4,
    arcSprinkTiDNORIF = 5,
    arcSprinkTiDNFILETT = 6,
    arcSprinkTiFATTK = 7,
    arcSprinkTiPORTNOM = 8,
    arcSprinkTiPRESSNOM = 9,
    arcSprinkTiPRESSMIN = 10,
    arcSprinkTiPRESSMAX = 11,
    arcSprinkTiNOTE = 12,
    arcSprinkTiPREZZO = 13,
    arcSprinkTiIMGPATH = 14,
    arcSprinkTiCERTIF = 15,
    arcSprinkTiFUORIPRODUZ = 16,
    arcSprinkTiNORME = 17,
    arcSprinkTiAMBIENTI = 18,
    arcSprinkTiALTROAMB = 19,
    arcSprinkTiSTRTIPOAPP = 20,
    arcSprinkTiSTRPOSIZIONE = 21
};

// The field numbers of table arcIdrantiTg of archive arcIdranti.
enum eArcIdrantiTg : int {
    arcIdrantiTgIDMARCA = -1,
    arcIdrantiTgCODE = 0,
    arcIdrantiTgNOMEMARCA = 1,
    arcIdrantiTgSERIE = 2,
    arcIdrantiTgTIPOAPP = 3,
    arcIdrantiTgDATAAGG = 4,
    arcIdrantiTgIMGPATH = 5,
    arcIdrantiTgSTRTIPOAPP = 6
};

// The field numbers of table arcIdrantiTi of archive arcIdranti.
enum eArcIdrantiTi : int {
    arcIdrantiTiCODE = 0,
    arcIdrantiTiPAGE = 1,
    arcIdrantiTiMODELLO = 2,
    arcIdrantiTiPORTNOM = 3,
    arcIdrantiTiLUNGHMANIC = 4,
    arcIdrantiTiDIAMMANIC = 5,
    arcIdrantiTiPRESSMANIC = 6,
    arcIdrantiTiDIAMBOCC = 7,
    arcIdrantiTiPRESSBOCC = 8,
    arcIdrantiTiPRESSATTACCO = 9,
    arcIdrantiTiDN = 10,
    arcIdrantiTiNUMATTACCIDR = 11,
    arcIdrantiTiNUMATTACCPOM = 12,
    arcIdrantiTiNOTE = 13,
    arcIdrantiTiPREZZO = 14,
    arcIdrantiTiIMGPATH = 15,
    arcIdrantiTiCERTIF = 16,
    arcIdrantiTiFUORIPRODUZ = 17,
    arcIdrantiTiNORME = 18,
    arcIdrantiTiAMBIENTI = 19,
    arcIdrantiTiALTROAMB = 20
};

} // namespace LxKit
