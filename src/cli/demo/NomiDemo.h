/*
 * Fixed lists of names and places that the demo generator draws from through scegli, one index per
 * draw. Changing or reordering a list changes the picks for a given seed. Entries keep
 * apostrophes, spaces and accented letters, which senzaSegni strips when it builds email
 * addresses.
 */
#pragma once

#include <QStringList>

/// Names and places of the demo section: a section of the province of
/// Frosinone, with the apostrophes and accents real registers hold.
namespace NomiDemo {

// Surnames for donors and supporters; a family member may take the head's surname instead.
inline const QStringList kCognomi{
    "Rossi",      "Russo",        "Ferrari",   "Esposito",   "Bianchi",    "Romano",     "Colombo",
    "Ricci",      "Marino",       "Greco",     "Bruno",      "Gallo",      "Conti",      "De Luca",
    "Mancini",    "Costa",        "Giordano",  "Rizzo",      "Lombardi",   "Moretti",    "Barbieri",
    "Fontana",    "Santoro",      "Mariani",   "Rinaldi",    "Caruso",     "Ferrara",    "Galli",
    "Martini",    "Leone",        "Longo",     "Gentile",    "Martinelli", "Vitale",     "Lombardo",
    "Serra",      "Coppola",      "De Santis", "D'Angelo",   "Marchetti",  "Parisi",     "Villa",
    "Conte",      "Ferraro",      "Ferri",     "Fabbri",     "Bianco",     "Marini",     "Grasso",
    "Valentini",  "Messina",      "Sala",      "De Angelis", "Gatti",      "Pellegrini", "Palumbo",
    "Sanna",      "Farina",       "Rizzi",     "Monti",      "Cattaneo",   "Morelli",    "Amato",
    "Silvestri",  "Mazza",        "Testa",     "Grassi",     "Pellegrino", "Carbone",    "Giuliani",
    "Di Pietro",  "D'Alessandro", "Dell'Anno", "D'Agostino", "Dell'Orto",  "Lo Russo",   "Carrà",
    "Colò",       "Bellò",        "Niccolai",  "Di Cicco",   "Capuano",    "Tomassi",    "Mastrangeli",
    "Bevilacqua", "Sant'Angelo",  "Dell'Unto", "D'Arpino",   "Iannarelli", "Lanni",      "Evangelista"};

// First names for male donors, and for supporters half the time.
inline const QStringList kNomiMaschili{
    "Marco",    "Giuseppe", "Antonio",  "Giovanni",  "Luca",     "Francesco", "Andrea",   "Alessandro",
    "Roberto",  "Stefano",  "Mario",    "Paolo",     "Davide",   "Matteo",    "Simone",   "Lorenzo",
    "Fabio",    "Massimo",  "Daniele",  "Riccardo",  "Niccolò",  "Nicolò",    "Mattia",   "Gabriele",
    "Tommaso",  "Federico", "Emanuele", "Salvatore", "Vincenzo", "Pasquale",  "Domenico", "Gianluca",
    "Cristian", "Michele",  "Raffaele", "Angelo",    "Carmine",  "Ernesto",   "Sabatino", "Benedetto"};

// First names for female donors and the other half of the supporters. Two-word entries such as
// "Maria Pia" end up joined in email addresses.
inline const QStringList kNomiFemminili{
    "Maria",      "Anna",      "Giulia",   "Francesca",  "Sara",     "Chiara",  "Laura",   "Valentina",
    "Alessandra", "Federica",  "Martina",  "Elena",      "Silvia",   "Paola",   "Roberta", "Giovanna",
    "Rosa",       "Antonella", "Simona",   "Ilaria",     "Elisa",    "Claudia", "Monica",  "Barbara",
    "Noemi",      "Aurora",    "Beatrice", "Rosalba",    "Carmela",  "Assunta", "Lucia",   "Benedetta",
    "Maria Pia",  "Anna Rita", "Teresa",   "Immacolata", "Filomena", "Cinzia",  "Daniela", "Irene"};

// Plain C strings, turned into QString with fromUtf8 where they are used, so accented or
// apostrophed names must stay valid UTF-8. Several towns share a postal code.
struct Comune {
    const char* nome;
    const char* cap;
};

// Drawn separately for a donor's address town and birthplace. Donors keep a pointer into this
// list, which lives for the whole program.
inline const QList<Comune> kComuni{{"Cassino", "03043"},
                                   {"Cervaro", "03044"},
                                   {"San Vittore del Lazio", "03040"},
                                   {"Sant'Elia Fiumerapido", "03049"},
                                   {"Aquino", "03031"},
                                   {"Pontecorvo", "03037"},
                                   {"Piedimonte San Germano", "03030"},
                                   {"Villa Santa Lucia", "03030"},
                                   {"Atina", "03042"},
                                   {"Frosinone", "03100"},
                                   {"Sora", "03039"},
                                   {"Isola del Liri", "03036"},
                                   {"Ceccano", "03023"},
                                   {"Arce", "03032"},
                                   {"Roccasecca", "03038"}};

// Streets, followed by a house number from 1 to 180 for donors and 1 to 90 for supporters.
inline const QStringList kVie{"Via Roma",         "Via Garibaldi",  "Corso della Repubblica",
                              "Via Sant'Angelo",  "Piazza Diamare", "Via dell'Unità d'Italia",
                              "Via Casilina",     "Via Appia",      "Via XX Settembre",
                              "Via Marconi",      "Viale Europa",   "Via D'Annunzio",
                              "Via San Pasquale", "Via Mazzini",    "Via Cavour",
                              "Largo Dante"};

// One profession is drawn per donor.
inline const QStringList kProfessioni{"Impiegato",   "Operaio",    "Insegnante",
                                      "Studente",    "Infermiere", "Commerciante",
                                      "Agricoltore", "Artigiano",  "Libero professionista",
                                      "Casalinga",   "Militare",   "Autista"};

} // namespace NomiDemo
