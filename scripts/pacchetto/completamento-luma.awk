# Turns the text of `luma --help` into luma's bash completion: the commands'
# words, each command's options and the options that take a value.
function opzione(riga,    nome) {
    sub(/^ +/, "", riga)
    nome = riga
    sub(/ .*$/, "", nome)
    if (riga ~ /^--[^ ]+ VALORE/)
        conValore = conValore " " nome
    return nome
}
/^Opzioni comuni:/ { parte = "comuni"; next }
/^Comandi:/ { parte = "comandi"; next }
parte == "comuni" && /^  --/ { comuni = comuni " " opzione($0); next }
parte == "comandi" && /^  [^ ]/ {
    comando = $0
    sub(/^ +/, "", comando)
    elenco[++n] = comando
    next
}
parte == "comandi" && /^      --/ { opzioni[comando] = opzioni[comando] " " opzione($0); next }
END {
    print "# bash completion for luma, made from `luma --help` when the package is built."
    print "_luma_comandi=("
    for (i = 1; i <= n; i++)
        print "    \"" elenco[i] "\""
    print ")"
    print "declare -A _luma_opzioni=("
    for (i = 1; i <= n; i++)
        print "    [\"" elenco[i] "\"]=\"" opzioni[elenco[i]] "\""
    print ")"
    print "_luma_comuni=\"" comuni "\""
    print "_luma_con_valore=\"" conValore " \""
    print ""
    print "_luma() {"
    print "    local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD-1]}"
    print "    if [[ $COMP_CWORD -gt 1 && $_luma_con_valore == *\" $prev \"* ]]; then"
    print "        COMPREPLY=($(compgen -f -- \"$cur\"))"
    print "        return"
    print "    fi"
    print "    # The words typed so far, without the options and their values."
    print "    local parole=() i"
    print "    for ((i = 1; i < COMP_CWORD; i++)); do"
    print "        local w=${COMP_WORDS[i]}"
    print "        if [[ $w == --* ]]; then"
    print "            [[ $w != *=* && $_luma_con_valore == *\" $w \"* ]] && ((i++))"
    print "        else"
    print "            parole+=(\"$w\")"
    print "        fi"
    print "    done"
    print "    local digitato=\"${parole[*]}\" comando trovato=\"\""
    print "    for comando in \"${_luma_comandi[@]}\"; do"
    print "        [[ \"$digitato \" == \"$comando \"* && ${#comando} -gt ${#trovato} ]] && trovato=$comando"
    print "    done"
    print "    if [[ $cur == -* ]]; then"
    print "        COMPREPLY=($(compgen -W \"$_luma_comuni ${_luma_opzioni[$trovato]}\" -- \"$cur\"))"
    print "        return"
    print "    fi"
    print "    local prossime=\"\""
    print "    for comando in \"${_luma_comandi[@]}\"; do"
    print "        local resto=${comando#\"$digitato\"}"
    print "        if [[ -z $digitato ]]; then resto=\" $comando\"; fi"
    print "        if [[ $resto != \"$comando\" && $resto == \" \"* ]]; then"
    print "            resto=${resto# }"
    print "            resto=${resto%% *}"
    print "            [[ \"$prossime \" == *\" $resto \"* ]] || prossime+=\" $resto\""
    print "        fi"
    print "    done"
    print "    COMPREPLY=($(compgen -W \"$prossime\" -- \"$cur\"))"
    print "}"
    print "complete -F _luma luma"
}
