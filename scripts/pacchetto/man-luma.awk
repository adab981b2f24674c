# Turns the text of `luma --help` into the man page luma(1).
# Variables: versione (the program's version), data (the page's date).
function roff(testo) {
    gsub(/\\/, "\\e", testo)
    gsub(/-/, "\\-", testo)
    return "\\&" testo
}
function opzione(riga,    nome, resto) {
    sub(/^ +/, "", riga)
    nome = riga
    sub(/  .*$/, "", nome)
    resto = substr(riga, length(nome) + 3)
    sub(/ VALORE$/, " \\fIVALORE\\fR", nome)
    gsub(/-/, "\\-", nome)
    print ".TP"
    print "\\fB" nome "\\fR"
    print roff(resto)
}
BEGIN {
    print ".TH LUMA 1 \"" data "\" \"Donatori " versione "\" \"Comandi dell'utente\""
    print ".nh"
    print ".SH NOME"
    print "luma \\- il compagno a riga di comando del programma Donatori"
    print ".SH SINTASSI"
    print ".B luma"
    print ".I COMANDO"
    print "[\\fIopzioni\\fR]"
    print ".SH DESCRIZIONE"
    print "\\fBluma\\fR esegue dalla riga di comando, con le stesse regole del programma"
    print "\\fBdonatori\\fR(1), i lavori sul database della sezione: creazione e aggiornamento,"
    print "backup, anagrafe, donazioni, stampe, invii. Il database e le cartelle sono quelli di"
    print "\\fILUMA.ini\\fR nella cartella del programma (installato: \\fI~/.local/share/Donatori\\fR)."
    print "Esce con 0 se riuscito, 1 se fallito, 2 per un uso errato, 3 se riuscito in parte."
    parte = ""
    aperto = 0
}
/^Opzioni comuni:/ { print ".SH OPZIONI COMUNI"; parte = "comuni"; next }
/^Comandi:/ { print ".SH COMANDI"; parte = "comandi"; next }
parte == "comuni" && /^  --/ { opzione($0); next }
parte == "comandi" && /^  [^ ]/ {
    if (aperto)
        print ".RE"
    aperto = 0
    nome = $0
    sub(/^ +/, "", nome)
    print ".TP"
    print "\\fB" roff(nome) "\\fR"
    next
}
parte == "comandi" && /^      --/ {
    if (!aperto)
        print ".RS"
    aperto = 1
    opzione($0)
    next
}
parte == "comandi" && /^      / {
    riga = $0
    sub(/^ +/, "", riga)
    print roff(riga)
    next
}
END {
    if (aperto)
        print ".RE"
    print ".SH FILE"
    print ".TP"
    print "\\fI~/.local/share/Donatori/LUMA.ini\\fR"
    print "impostazioni (PercorsoDB, NomeServer, PercorsoBackup); se c'è un LUMA.ini accanto"
    print "all'eseguibile vale quello, e la variabile \\fBLUMA_CARTELLA\\fR indica un'altra cartella."
    print ".SH VEDERE ANCHE"
    print "\\fBdonatori\\fR(1)"
}
