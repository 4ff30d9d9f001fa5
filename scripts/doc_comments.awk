# Doxygen's input filter for our headers (scripts/api-docs.sh): a "//" comment line becomes a
# "///" documentation line, a "//" after a declaration a "///<" one, and the header's opening
# comment (the lines after "#pragma once") moves to just above the class or struct that the file
# is named after, which it describes; without such a class it documents the file.
# Usage: awk -f doc_comments.awk header.h
function doc(line) {
    if (line ~ /^[[:space:]]*\/\/[^\/<]/ || line ~ /^[[:space:]]*\/\/$/) sub(/\/\//, "///", line)
    else if (match(line, /[;{,)][[:space:]]+\/\/([^\/<]|$)/)) {
        at = RSTART + index(substr(line, RSTART), "//") - 1
        line = substr(line, 1, at - 1) "///<" substr(line, at + 2)
    }
    return line
}
{ lines[NR] = $0 }
END {
    stem = FILENAME
    sub(/.*\//, "", stem)
    sub(/\.[^.]*$/, "", stem)
    n = 0
    for (i = 1; i <= NR; i++) if (lines[i] ~ /^#pragma once/) break
    first = i + 1
    for (j = first; j <= NR && lines[j] ~ /^\/\//; j++) opening[++n] = substr(lines[j], 3)
    placed = (n == 0)
    for (i = 1; i <= NR; i++) {
        if (n > 0 && i >= first && i < first + n) continue
        if (!placed && lines[i] ~ ("^[[:space:]]*(class|struct)[[:space:]]+" stem "([^[:alnum:]_;][^;]*)?$")) {
            match(lines[i], /^[[:space:]]*/)
            indent = substr(lines[i], 1, RLENGTH)
            for (k = 1; k <= n; k++) print indent "///" opening[k]
            placed = 1
        }
        print doc(lines[i])
    }
    if (!placed) {
        print "/// \\file"
        for (k = 1; k <= n; k++) print "///" opening[k]
    }
}
