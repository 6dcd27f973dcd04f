# Regmap24.plt -- draws the Taitel-Dukler flow-pattern map that Regmap24 has computed.
#
# Regmap24 runs "wgnuplot.exe Regmap24.plt" in its working directory at the end of a run.
# This script only draws; everything it shows comes from the files of that directory:
#   Regmap24.plp  the plot window: " set xrange[JGMIN:JGMAX]" and " set yrange[JLMIN:JLMAX]"
#   Regmap24.out  the curves, pairs (JG, JL) in m/s in five blocks separated by two empty
#                 lines, each headed by its triple point: 0 B (head AB), 1 A falling from
#                 AB, 2 A rising from AB, 3 D (head BD), 4 C (head AC); "?" stands for a
#                 triple point without a value
#   Regmap24.reg  the regions (rectangles of classified cells), the place of each region's
#                 name, what can be drawn of each transition and why not, and the points of
#                 Regmap24.out that are on no transition, left out of the curves (see
#                 region_file_text in include/regmap24/region_map.h)
#   Regmap24.cas  the case, when present: six lines "name = value" (cas_rho_G, cas_rho_L in
#                 kg/m3, cas_mu_G, cas_mu_L in Pa s, cas_D_mm in mm, cas_incl_deg in
#                 degrees, positive downward), shown as the subtitle; from
#                 regmap24-classify --png also cas_model ("td1976" or "barnea1987", the
#                 model of the map, named in the subtitle and for the unified model in the
#                 title) and cas_sigma (surface tension, N/m, shown for the unified model)
#   Regmap24.pts  operating points to mark, when present: the CSV of regmap24-classify or
#                 plain "jg,jl" rows
#   Regmap24.fld  a quantity to colour the window by in place of the regimes, when present
#                 (regmap24-classify --png --show holdup|dpdx): block 0 "kind low high"
#                 (1 the liquid holdup, linear scale; 2 the pressure gradient -dp/dx in Pa/m,
#                 logarithmic scale), block 1 the cells "jg0 jg1 jl0 jl1 value", block 2
#                 the boundaries between regimes "jg0 jl0 jg1 jl1" (see field_file_text in
#                 src/command/map_picture.h)
# (regmap24-classify --png writes the same files for either model into a directory of its
# own and runs this script there; the unified model's map has regions only)
# and writes Regmap24.png; with a display and an interactive gnuplot terminal it also
# shows the map in a window. Without Regmap24.reg the map has its curves only.
# Every file is read as data, never run as gnuplot commands: a line of another form is passed
# over, so a file of the directory cannot make gnuplot run anything.
# This script may be edited freely: Regmap24 never writes it. The launcher wgnuplot.exe
# uses a copy in the working directory before the one installed with it;
# regmap24-classify --png never does (only one named with --plot-script).

reset
set datafile missing "?"
curves = 'Regmap24.out'
regions = 'Regmap24.reg'

# ---------------------------------------------------------------- picture and terminal
# Fixed margins: the plot area is 792 x 648 pixels (672 without a subtitle), about the
# grid of Regmap24.reg, one cell a pixel.
W_PX = 1200
H_PX = 800
L_FR = 0.09
R_FR = 0.75
B_FR = 0.09
T_FR = 0.93      # lowered below for the subtitle
CHAR_H_PX = 17.0 # height of a line of the key's note

has_term(t) = strstrt(" " . GPVAL_TERMINALS . " ", " " . t . " ") > 0
# The cairo terminal draws UTF-8 text with its accents; the older png terminal gets the
# texts without accents.
UTF8 = has_term("pngcairo")
if (UTF8) {
  set encoding utf8
  set terminal pngcairo size W_PX, H_PX enhanced font "Sans,11" linewidth 1.2
} else {
  set encoding default
  set terminal png size W_PX, H_PX enhanced
}
fr(accented, plain) = UTF8 ? accented : plain
# A file of that name in the working directory, not empty.
file_here(name) = system(sprintf("[ -f '%s' ] && [ -s '%s' ] && printf 1 || printf 0", name, name)) eq "1"
# With REGMAP24_PLOT_REPORT=1 in the environment the script says on the error stream what
# it has drawn (for the tests); otherwise it is silent.
REPORT = system("printf '%s' \"${REGMAP24_PLOT_REPORT:-}\"") eq "1"

# ---------------------------------------------------------------- the case
# Regmap24.cas is read as data, never run as gnuplot commands: each line "name = value"
# is split at '=', the name must be one of the case's and the value a finite number (for
# cas_model one of the two model names); any other line is passed over.
undefine cas_*
finite(v) = v == v && abs(v) < 1e300
cas_num(n, v) = !finite(v) ? 0 : \
  (n eq "cas_rho_G") ? (cas_rho_G = v, 0) : (n eq "cas_rho_L") ? (cas_rho_L = v, 0) : \
  (n eq "cas_mu_G") ? (cas_mu_G = v, 0) : (n eq "cas_mu_L") ? (cas_mu_L = v, 0) : \
  (n eq "cas_D_mm") ? (cas_D_mm = v, 0) : (n eq "cas_incl_deg") ? (cas_incl_deg = v, 0) : \
  (n eq "cas_sigma") ? (cas_sigma = v, 0) : 0
cas_text(n, t) = (n eq "cas_model" && (t eq "td1976" || t eq "barnea1987")) ? (cas_model = t, 0) : 0
if (file_here('Regmap24.cas')) {
  set datafile separator "="
  set datafile commentschars ""
  stats [*:*][*:*] 'Regmap24.cas' using (cas_text(word(strcol(1), 1), word(strcol(2), 1)), \
    cas_num(word(strcol(1), 1), valid(2) ? $2 : NaN), 0) nooutput
  set datafile separator whitespace
  set datafile commentschars
}
case_known = 1
do for [v in "cas_rho_G cas_rho_L cas_mu_G cas_mu_L cas_D_mm cas_incl_deg"] { case_known = case_known && exists(v) }
num(x) = gprintf("%h", x)
slope(deg) = (deg == 0) ? "horizontale" : sprintf("%s%s (%s)", num(abs(deg)), fr("°", " deg"), \
                                                  (deg > 0) ? "descendante" : "montante")
# The model, when the case names it: regmap24-classify --png writes cas_model (and
# cas_sigma); the interactive program's case, without it, is of the 1976 model.
UNIFIED = exists("cas_model") && cas_model eq "barnea1987"
model_text = !exists("cas_model") ? "" : UNIFIED ? "Barnea 1987" . \
  (exists("cas_sigma") ? sprintf(fr(", σ %s N/m", ", sigma %s N/m"), num(cas_sigma)) : "") . " ;  " : \
  "Taitel-Dukler 1976 ;  "
subtitle = !case_known ? "" : model_text . sprintf(fr( \
  "gaz ρ_G %s kg/m³, μ_G %s Pa s ;  liquide ρ_L %s kg/m³, μ_L %s Pa s ;  D %s mm, conduite %s", \
  "gaz rho_G %s kg/m3, mu_G %s Pa s ;  liquide rho_L %s kg/m3, mu_L %s Pa s ;  D %s mm, conduite %s"), \
  num(cas_rho_G), num(cas_mu_G), num(cas_rho_L), num(cas_mu_L), num(cas_D_mm), slope(cas_incl_deg))
if (strlen(subtitle) > 0) { T_FR = 0.90 }
if (REPORT) { print "Regmap24.plt: subtitle: " . subtitle }

# ---------------------------------------------------------------- the window
# Regmap24.plp gives the ranges, " set xrange[JGMIN:JGMAX]" and " set yrange[JLMIN:JLMAX]",
# read as data (never run): split at '[' the line names its axis and gives the minimum,
# split at ':' the maximum. A range not found keeps the map menu's default window.
JGMIN = 0.005
JGMAX = 500.0
JLMIN = 0.005
JLMAX = 50.0
axis_of(s) = strstrt(s, "xrange") ? 1 : strstrt(s, "yrange") ? 2 : 0
range_lo(a, v) = !finite(v) ? 0 : (a == 1) ? (JGMIN = v, 0) : (a == 2) ? (JLMIN = v, 0) : 0
range_hi(a, v) = !finite(v) ? 0 : (a == 1) ? (JGMAX = v, 0) : (a == 2) ? (JLMAX = v, 0) : 0
if (file_here('Regmap24.plp')) {
  set datafile commentschars ""
  set datafile separator "["
  stats [*:*][*:*] 'Regmap24.plp' using (range_lo(axis_of(strcol(1)), valid(2) ? $2 : NaN), 0) nooutput
  set datafile separator ":"
  stats [*:*][*:*] 'Regmap24.plp' using (range_hi(axis_of(strcol(1)), valid(2) ? $2 : NaN), 0) nooutput
  set datafile separator whitespace
  set datafile commentschars
}
# A logarithmic axis needs 0 < minimum < maximum; a range file written otherwise gets a
# window of five decades under its maximum.
if (JGMAX <= 0) { JGMAX = 1000.0 }
if (JGMIN <= 0 || JGMIN >= JGMAX) { JGMIN = JGMAX * 1e-5 }
if (JLMAX <= 0) { JLMAX = 100.0 }
if (JLMIN <= 0 || JLMIN >= JLMAX) { JLMIN = JLMAX * 1e-5 }
# Free ranges while the files are read: stats keeps only values inside the ranges in force.
set autoscale xy

# ---------------------------------------------------------------- points on no transition
# Regmap24.reg, index 4: the runs of lines of Regmap24.out (block first last, line 0 the
# block's triple point) whose points are on no transition (the criterion has no root there
# and the point stands at an end of its angle interval). They are left out, and a curve is
# not joined across them.
NR_N = 0
if (file_here(regions)) {
  stats [*:*][*:*] regions using (0) nooutput
  if (STATS_blocks >= 5) {
    stats [*:*][*:*] regions index 4 using ((valid(1) && valid(2) && valid(3)) ? (NR_N = NR_N + 1, 0) : 0) nooutput
  }
}
array NR_B[NR_N > 0 ? NR_N : 1]
array NR_F[NR_N > 0 ? NR_N : 1]
array NR_L[NR_N > 0 ? NR_N : 1]
if (NR_N > 0) {
  NR_K = 0
  stats [*:*][*:*] regions index 4 using ((valid(1) && valid(2) && valid(3)) ? \
    (NR_K = NR_K + 1, NR_B[NR_K] = $1, NR_F[NR_K] = $2, NR_L[NR_K] = $3, 0) : 0) nooutput
}
# Line `line` of block `b` (0 to 4) of Regmap24.out is on no transition.
noroot(b, line) = (NR_N > 0) && \
  (sum [k = 1:NR_N] ((NR_B[k] == b && line >= NR_F[k] && line <= NR_L[k]) ? 1 : 0)) > 0

# ---------------------------------------------------------------- the curves
# Per block of Regmap24.out: its points inside the window (a block without one is left out
# of the plot, as gnuplot warns about it), and its head, the triple point; points on no
# transition are not counted.
array NIN[5]
array TPX[5]
array TPY[5]
do for [b = 1:5] { NIN[b] = 0; TPX[b] = NaN; TPY[b] = NaN }
inwin(x, y) = x >= JGMIN && x <= JGMAX && y >= JLMIN && y <= JLMAX
head(b) = (column(0) == 0) ? (TPX[b] = $1, TPY[b] = $2, 0) : 0
if (file_here(curves)) {
  stats [*:*] curves using ((column(-2) < 5 && valid(1) && valid(2) && !noroot(column(-2), column(0))) ? \
    (head(column(-2) + 1), NIN[column(-2) + 1] = NIN[column(-2) + 1] + inwin($1, $2), 0) : 0) nooutput
}

# ---------------------------------------------------------------- the regions
# Regmap24.reg, index 0: the window, the grid, the lines of the other sets and the cells of
# each code. The regions are drawn when its window is that of Regmap24.plp (4 digits).
REG_OK = 0
REG_WHY = "no Regmap24.reg"
array CELLS[7]                                 # codes -1 to 5 (5: the unified model's file)
array CSTATE[4]                                # A, B, C, D: 0 drawn, 1 outside, 2 not drawn
array CNOTE[4]
do for [c = 1:4] { CSTATE[c] = 2; CNOTE[c] = "" }
do for [c = 1:7] { CELLS[c] = 0 }
same(a, b) = abs(a - b) <= 1e-3 * abs(b)
if (file_here(regions)) {
  stats [*:*] regions index 0 using (RJG0 = $1, RJG1 = $2, RJL0 = $3, RJL1 = $4, NCOL = $5, \
    NROW = $6, NRECT = $7, NPLAIN = $8, NBOXED = $9, \
    sum [c = 1:7] ((c < 7 || valid(9 + c)) ? (CELLS[c] = column(9 + c), 0) : 0)) nooutput
  stats [*:*] regions index 3 using (CSTATE[$0 + 1] = $2, \
    CNOTE[$0 + 1] = UTF8 ? strcol(3) : strcol(4), 0) nooutput
  REG_OK = same(RJG0, JGMIN) && same(RJG1, JGMAX) && same(RJL0, JLMIN) && same(RJL1, JLMAX)
  REG_WHY = REG_OK ? "" : "Regmap24.reg is of another window"
}
# Each rectangle is drawn a third of a cell wider on every side, so no seam shows between
# neighbours.
if (REG_OK) {
  GROW_X = (JGMAX / JGMIN) ** (0.34 / NCOL)
  GROW_Y = (JLMAX / JLMIN) ** (0.34 / NROW)
}
# Codes -1 to 5: no regime, SS, SW, I, A, DB and B (bubble flow, the unified model only).
array REG_RGB[7] = [0xe4e4e4, 0xcfe2f6, 0xcdebc6, 0xfdd9b5, 0xe6d2f0, 0xfff0a8, 0xbfe9ec]
array REG_CODE[7] = ["NONE", "SS", "SW", "I", "A", "DB", "B"]
array REG_NAME[7] = [fr("sans régime (pas d'équilibre)", "sans regime (pas d'equilibre)"), \
                     fr("stratifié lisse", "stratifie lisse"), \
                     fr("stratifié à vagues", "stratifie a vagues"), "intermittent", "annulaire", \
                     fr("bulles dispersées", "bulles dispersees"), "bulles"]
array REG_LABEL[7] = ["", fr("stratifié\nlisse", "stratifie\nlisse"), \
                      fr("stratifié\nà vagues", "stratifie\na vagues"), "intermittent", \
                      "annulaire", fr("bulles dispersées", "bulles dispersees"), "bulles"]
name_text(c, form) = (form == 0) ? REG_LABEL[c + 2] : REG_CODE[c + 2]

# ---------------------------------------------------------------- a quantity in colour
# Regmap24.fld, read as data: block 0 gives the kind and the scale; a kind other than 1 or
# 2, or a scale that is not 0 < low < high (low >= 0 for the holdup), leaves the regimes.
FLD_OK = 0
FLD_KIND = 0
fld_head(k, lo, hi) = (finite(k) && finite(lo) && finite(hi) && (k == 1 || k == 2) && lo < hi && \
                       (k == 1 ? lo >= 0 : lo > 0)) ? (FLD_KIND = k, FLD_LO = lo, FLD_HI = hi, 0) : 0
if (REG_OK && file_here('Regmap24.fld')) {
  stats [*:*][*:*] 'Regmap24.fld' index 0 using (fld_head(valid(1) ? $1 : NaN, valid(2) ? $2 : NaN, \
    valid(3) ? $3 : NaN)) nooutput
  FLD_OK = FLD_KIND > 0
}
# ---------------------------------------------------------------- operating points
# Regmap24.pts: the CSV of regmap24-classify (header "jg,jl,regime,...", regime SS, SW, I,
# A, DB, B or NONE), each point marked with the sign of its regime, or plain "jg,jl" rows
# (with or without a header), all marked alike. Points without a positive JG and JL and
# points outside the window are left out.
# regmap24-classify --png gives PTS_OTHER (gnuplot -e), the points of its --points file
# that it has left out as classified for other fluids or another slope than the map's, and
# PTS_LABEL, the column (from 1) of the points' own names (an ID column of the user's such
# as "Point" or "Well"); without it each point is named by its row number in the file.
# Where there are few points (PTS_LABEL_MAX at most) each is written beside its mark.
if (!exists("PTS_OTHER")) { PTS_OTHER = 0 }
if (!exists("PTS_LABEL")) { PTS_LABEL = 0 }
PTS_LABEL_MAX = 30
PTS_N = 0          # points read
PTS_IN = 0         # points inside the window
PTS_REGIME = 0     # the file gives a regime per point
array PTS_COUNT[7]                             # points inside the window, codes -1 to 5
do for [c = 1:7] { PTS_COUNT[c] = 0 }
if (file_here('Regmap24.pts')) {
  pts_head = system("head -n 1 Regmap24.pts | tr -d '\\r'")
  PTS_REGIME = strstrt(pts_head, "jg,jl,regime") == 1
  # A first line that does not start like a number is a header.
  PTS_SKIP = (strlen(pts_head) > 0 && strstrt("0123456789.+-", pts_head[1:1]) == 0) ? 1 : 0
  PTS_LINES = int(system("wc -l < Regmap24.pts")) + 1
  if (PTS_LINES > PTS_SKIP) {
    array PX[PTS_LINES]
    array PY[PTS_LINES]
    array PC[PTS_LINES]
    array PL[PTS_LINES]
    pcode(s) = (s eq "SS") ? 0 : (s eq "SW") ? 1 : (s eq "I") ? 2 : (s eq "A") ? 3 : \
               (s eq "DB") ? 4 : (s eq "B") ? 5 : -1
    pstore(x, y) = (valid(1) && valid(2) && x > 0 && y > 0) ? \
      (PTS_N = PTS_N + 1, PX[PTS_N] = x, PY[PTS_N] = y, \
       PC[PTS_N] = PTS_REGIME ? pcode(strcol(3)) : -1, \
       PL[PTS_N] = (PTS_LABEL > 0) ? strcol(PTS_LABEL) : sprintf("%d", int(column(0)) + 1), \
       inwin(x, y) ? (PTS_IN = PTS_IN + 1, \
                      PTS_COUNT[PC[PTS_N] + 2] = PTS_COUNT[PC[PTS_N] + 2] + 1) : 0, 0) : 0
    set datafile separator ","
    stats [*:*][*:*] 'Regmap24.pts' skip PTS_SKIP using (pstore($1, $2)) nooutput
    set datafile separator whitespace
  }
}

# ---------------------------------------------------------------- the picture
TITLE = UNIFIED ? fr("Carte d'écoulement, modèle unifié (Barnea 1987)", \
                     "Carte d'ecoulement, modele unifie (Barnea 1987)") \
                : fr("Carte d'écoulement de Taitel et Dukler", "Carte d'ecoulement de Taitel et Dukler")
if (FLD_OK) {
  TITLE = TITLE . (FLD_KIND == 1 ? fr(" : rétention du liquide", " : retention du liquide") \
                                 : " : gradient de pression")
}
set title TITLE . ((strlen(subtitle) > 0) ? "\n{/=10 " . subtitle . "}" : "") font ",14"
set xlabel "JG vitesse superficielle du gaz (m/s)"
set ylabel "JL vitesse superficielle du liquide (m/s)"
set logscale xy
set xrange [JGMIN:JGMAX]
set yrange [JLMIN:JLMAX]
set format x "%g"
set format y "%g"
set mxtics 10
set mytics 10
# Light lines at the powers of ten and fainter ones between, over the regions.
set grid front xtics ytics mxtics mytics lt 1 lc rgb "#a8505050" lw 0.6, lt 1 lc rgb "#e0505050" lw 0.5
set lmargin at screen L_FR
set rmargin at screen R_FR
set bmargin at screen B_FR
set tmargin at screen T_FR
set key at screen R_FR + 0.015, T_FR top left Left reverse box opaque spacing 1.3 samplen 3 \
    width -2 title (REG_OK || PTS_N > 0 || PTS_OTHER > 0) ? fr("Légende", "Legende") : "Transitions"
set clip two
set style textbox opaque noborder margins 1, 1

set style line 1 lc rgb "#1f4e9c" lw 2.2 dt 1          # A
set style line 2 lc rgb "#c0392b" lw 2.2 dt 2          # B
set style line 3 lc rgb "#1e8449" lw 2.2 dt 4          # C
set style line 4 lc rgb "#7d3c98" lw 2.2 dt 5          # D
set style line 9 lc rgb "black" pt 7 ps 1.4            # triple points

# Triple points AB, BD and AC, the heads of blocks 0, 3 and 4, where they lie in the window.
array TP_NAME[3] = ["AB", "BD", "AC"]
array TP_BLK[3] = [1, 4, 5]
do for [t = 1:3] {
  b = TP_BLK[t]
  if (TPX[b] > 0 && TPY[b] > 0 && inwin(TPX[b], TPY[b])) {
    set label 100 + t TP_NAME[t] at TPX[b], TPY[b] point ls 9 offset 0.9, 0.7 front font ",11"
  }
}

# The plot command, element by element. An element with a sampling range of its own
# ("[i=1:N:1] '+' ...") needs the word "sample" before it when it comes first.
cmd = ""
add(s) = (cmd = cmd . ((strlen(cmd) > 0) ? ", " : ((s[1:1] eq "[") ? "sample " : "")) . s, 0)
KEY_N = 0      # lines of the key, for the note under it
NOTE = ""      # the note under the key
note(s) = (NOTE = NOTE . ((strlen(NOTE) > 0) ? "\n" : "") . s, 0)
# A note of Regmap24.reg: '|' where the text goes on to an indented line.
lines(s) = strstrt(s, "|") ? s[1:strstrt(s, "|") - 1] . "\n    " . lines(s[strstrt(s, "|") + 1:]) : s

# The quantity in colour: a continuous scale and its key under the legend (logarithmic for
# the gradient); the cells without a value and, for the gradient, those where it is not
# above 0 (the pressure rising downward) in grey; the boundaries between regimes over them.
if (FLD_OK) {
  set palette defined (0 '#30123b', 0.15 '#4145ab', 0.3 '#4675ed', 0.45 '#1bcfd4', \
                       0.6 '#62fc6b', 0.75 '#d2e935', 0.88 '#fe9b2d', 1 '#e8200a')
  set cbrange [FLD_LO:FLD_HI]
  if (FLD_KIND == 2) {
    set logscale cb
    set format cb "%g"
    set cblabel "-dp/dx (Pa/m)"
  } else {
    set cblabel fr("rétention du liquide H_L", "retention du liquide H_L")
  }
  set colorbox user origin screen R_FR + 0.03, B_FR size screen 0.025, 0.38
  dummy = add("regions index 1 using (sqrt($1 * $2)):(sqrt($3 * $4)):($1 / GROW_X):" . \
    "($2 * GROW_X):($3 / GROW_Y):($4 * GROW_Y) with boxxyerror fs solid 1.0 noborder " . \
    "fc rgb '#d8d8d8' notitle")
  # A cell left out has no x (a NaN colour would be drawn in the background's). Each cell
  # is drawn a fifth of itself wider on every side, so no seam shows between neighbours.
  dummy = add("'Regmap24.fld' index 1 using ((FLD_KIND == 1 || $5 > 0) ? sqrt($1 * $2) : NaN):" . \
    "(sqrt($3 * $4)):($1 / ($2 / $1) ** 0.2):($2 * ($2 / $1) ** 0.2):" . \
    "($3 / ($4 / $3) ** 0.2):($4 * ($4 / $3) ** 0.2):5 " . \
    "with boxxyerror fs solid 1.0 noborder fc palette notitle")
  dummy = add("'Regmap24.fld' index 2 using 1:2:($3 - $1):($4 - $2) with vectors nohead " . \
    "lc rgb '#101010' lw 1.6 notitle")
  if (NPLAIN > 0) {
    dummy = add("regions index 2 using 1:2:($4 < 2 ? name_text($3, $4) : NaN) with labels " . \
                "boxed center font ',11' textcolor rgb '#202020' notitle")
  }
}
# The regions first, behind everything else, then their names.
if (REG_OK && !FLD_OK) {
  dummy = add(sprintf("regions index 1 using (sqrt($1 * $2)):(sqrt($3 * $4)):($1 / GROW_X):" . \
    "($2 * GROW_X):($3 / GROW_Y):($4 * GROW_Y):(REG_RGB[$5 + 2]) " . \
    "with boxxyerror fs solid 1.0 noborder fc rgb variable notitle"))
  if (NPLAIN > 0) {
    dummy = add("regions index 2 using 1:2:($4 < 2 ? name_text($3, $4) : NaN) with labels " . \
                "center font ',12' textcolor rgb '#202020' notitle")
  }
  if (NBOXED > 0) {
    dummy = add("regions index 2 using 1:2:($4 == 2 ? name_text($3, $4) : NaN) with labels " . \
                "boxed center font ',12' textcolor rgb '#202020' notitle")
  }
}

# The transitions: the blocks with a point in the window; a transition without one keeps
# its line in the key, "not drawn" with the note of Regmap24.reg that says why, or "outside
# the window". A map whose model has no such curves (state 3) has none in the key.
array CURVE_NAME[4] = ["A", "B", "C", "D"]
array CURVE_BLK1[4] = [2, 1, 5, 4]
array CURVE_BLK2[4] = [3, 1, 5, 4]
do for [c = 1:4] {
  if (CSTATE[c] == 3) { continue }
  b1 = CURVE_BLK1[c]
  b2 = CURVE_BLK2[c]
  title = sprintf("title 'Transition %s'", CURVE_NAME[c])
  style = sprintf(" with lines ls %d ", c)
  KEY_N = KEY_N + 1
  if (NIN[b1] > 0) { dummy = add(sprintf("curves index %d using 1:(noroot(%d, column(0)) ? NaN : $2)", b1 - 1, b1 - 1) . style . title); title = "notitle" }
  if (b2 != b1 && NIN[b2] > 0) { dummy = add(sprintf("curves index %d using 1:(noroot(%d, column(0)) ? NaN : $2)", b2 - 1, b2 - 1) . style . title); title = "notitle" }
  if (title ne "notitle") {
    dummy = add(sprintf("keyentry%s title \"Transition %s %s\"", style, CURVE_NAME[c], \
                        (CSTATE[c] == 1) ? fr("(hors fenêtre)", "(hors fenetre)") \
                                         : fr("(non dessinée)", "(non dessinee)")))
  }
  if (strlen(CNOTE[c]) > 0) { dummy = note(CURVE_NAME[c] . " : " . lines(CNOTE[c])) }
}

# The operating points, over the curves: a sign and a colour per regime, or one for all,
# each a filled sign on a larger black one, so that the dark edge stands out on every
# region's light colour.
array PT_TYPE[7] = [15, 7, 5, 9, 11, 13, 5]   # codes -1 (NONE) to 5; all filled signs
array PT_RGB[7] = [0x000000, 0x1a4f8b, 0x2b7a2b, 0xc25a00, 0x7b2d9c, 0x9a7b00, 0x117a80]
array PT_FILL[7] = [0xffffff, 0x3d8bff, 0x3fcf3f, 0xff7f0e, 0xb04fe0, 0xffd400, 0x17c3cc]
PT_EDGE = "ps 2.2 lc rgb 'black' notitle"
# The key names the points as points of a regime, apart from the transitions A to D.
point_title(c) = (c < 0) ? fr("points sans régime", "points sans regime") : \
  fr("points de régime ", "points de regime ") . (REG_OK ? REG_CODE[c + 2] : REG_NAME[c + 2] . " (" . REG_CODE[c + 2] . ")")
if (PTS_N > 0 && PTS_REGIME) {
  do for [c = -1:5] {
    if (PTS_COUNT[c + 2] > 0) {
      KEY_N = KEY_N + 1
      dummy = add(sprintf("[i=1:%d:1] '+' using (PC[$1] == %d ? PX[$1] : NaN):(PY[$1]) " . \
                          "with points pt %d %s", PTS_N, c, PT_TYPE[c + 2], PT_EDGE))
      dummy = add(sprintf("[i=1:%d:1] '+' using (PC[$1] == %d ? PX[$1] : NaN):(PY[$1]) " . \
                          "with points pt %d ps 1.4 lc rgb '#%06x' title \"%s\"", \
                          PTS_N, c, PT_TYPE[c + 2], PT_FILL[c + 2], point_title(c)))
    }
  }
}
if (PTS_N > 0 && !PTS_REGIME) {
  KEY_N = KEY_N + 1
  dummy = add(sprintf("[i=1:%d:1] '+' using (PX[$1]):(PY[$1]) with points pt 7 %s", PTS_N, PT_EDGE))
  dummy = add(sprintf("[i=1:%d:1] '+' using (PX[$1]):(PY[$1]) with points pt 7 ps 1.4 " . \
                      "lc rgb 'white' title \"points de fonctionnement\"", PTS_N))
}
# The name of each point beside its mark, on a white box that reads on every region.
if (PTS_N > 0 && PTS_IN <= PTS_LABEL_MAX) {
  dummy = add(sprintf("[i=1:%d:1] '+' using (PX[$1]):(PY[$1]):(PL[$1]) with labels left " . \
                      "offset char 1.1, 0.7 boxed noenhanced font ',10' textcolor rgb '#101010' notitle", PTS_N))
}
if (PTS_OTHER > 0) {
  dummy = note(sprintf(fr("%d point%s d'autres fluides ou pente\n    non marqué%s", \
                          "%d point%s d'autres fluides ou pente\n    non marque%s"), \
                       PTS_OTHER, PTS_OTHER > 1 ? "s" : "", PTS_OTHER > 1 ? "s" : ""))
}

if (FLD_OK) {
  if (KEY_N == 0) { unset key }   # the unified model: no curves, no points, nothing to key
  dummy = note(((strlen(NOTE) > 0) ? "\n" : "") . fr("Couleurs : ", "Couleurs : ") . \
    (FLD_KIND == 1 ? fr("rétention du liquide\n    de la fermeture du régime.", "retention du liquide\n    de la fermeture du regime.") \
                   : fr("-dp/dx de la fermeture\n    du régime ; gris : -dp/dx <= 0\n    ou sans valeur.", \
                        "-dp/dx de la fermeture\n    du regime ; gris : -dp/dx <= 0\n    ou sans valeur.")) . \
    fr("\nTraits noirs : limites des régimes.", "\nTraits noirs : limites des regimes."))
}
# The regions in the key, in the order SS, SW, I, A, DB, B, then the cells without a regime.
NREG = 0
if (REG_OK && !FLD_OK) {
  do for [k = 1:7] {
    c = (k < 7) ? k + 1 : 1
    if (CELLS[c] > 0) {
      KEY_N = KEY_N + 1
      NREG = NREG + (c > 1)
      dummy = add(sprintf("keyentry with boxes fs solid 1.0 border lc rgb '#b0b0b0' " . \
                          "fc rgb '#%06x' title \"%s%s\"", REG_RGB[c], REG_NAME[c], \
                          (c > 1) ? " (" . REG_CODE[c] . ")" : ""))
    }
  }
  dummy = note(((strlen(NOTE) > 0) ? "\n" : "") . fr("Couleurs : régime de chaque point\n    (classification du modèle)." . \
                  (CSTATE[1] == 3 ? "" : "\nLignes : transitions tracées."), "Couleurs : regime de chaque point\n" . \
                  "    (classification du modele)." . (CSTATE[1] == 3 ? "" : "\nLignes : transitions tracees.")))
}

# With no curve and no region the map is an empty frame (gnuplot cannot draw a plot made
# of key entries only).
if (!REG_OK && NIN[1] + NIN[2] + NIN[3] + NIN[4] + NIN[5] == 0) {
  set label 99 fr("aucune transition dans la fenêtre", "aucune transition dans la fenetre") \
      at graph 0.5, 0.5 center front
  dummy = add("JLMIN * 1e-3 notitle")
}
if (strlen(NOTE) > 0) {
  set label 98 NOTE at screen R_FR + 0.015, T_FR - (KEY_N + 2.5) * 1.3 * CHAR_H_PX / H_PX \
      left front font ",10"
}

other_text = (PTS_OTHER > 0) ? sprintf("; %d of other fluids or slope left out", PTS_OTHER) : ""
if (REPORT) {
  notes = ""
  do for [c = 1:4] { notes = notes . ((strlen(CNOTE[c]) > 0) ? CURVE_NAME[c] . " : " . lines(CNOTE[c]) . "\n" : "") }
  print "Regmap24.plt: not drawn: " . notes[1:strlen(notes) - 1]
  if (PTS_N > 0 && PTS_REGIME) {
    print sprintf("Regmap24.plt: points: %d read, %d in the window (NONE %d, SS %d, SW %d, I %d, A %d, DB %d%s)%s", \
                  PTS_N, PTS_IN, PTS_COUNT[1], PTS_COUNT[2], PTS_COUNT[3], PTS_COUNT[4], \
                  PTS_COUNT[5], PTS_COUNT[6], (PTS_COUNT[7] > 0) ? sprintf(", B %d", PTS_COUNT[7]) : "", \
                  other_text)
  }
  if (PTS_N > 0 && !PTS_REGIME) {
    print sprintf("Regmap24.plt: points: %d read, %d in the window%s", PTS_N, PTS_IN, other_text)
  }
  if (PTS_N > 0 && PTS_IN <= PTS_LABEL_MAX) {
    labels = ""
    do for [k = 1:PTS_N] { labels = labels . ((k > 1) ? " " : "") . PL[k] }
    print "Regmap24.plt: point names: " . labels
  }
  if (FLD_OK) {
    print sprintf("Regmap24.plt: field: kind %d, scale %g to %g", FLD_KIND, FLD_LO, FLD_HI)
  }
  if (REG_OK) {
    print sprintf("Regmap24.plt: regions: %d drawn from %d x %d cells, %d named (%d rectangles)", \
                  NREG, NCOL, NROW, NPLAIN + NBOXED, NRECT)
  } else {
    print "Regmap24.plt: regions: none (" . REG_WHY . ")"
  }
  print "Regmap24.plt: title: " . TITLE
}

set output 'Regmap24.png'
eval "plot " . cmd
unset output

# ---------------------------------------------------------------- window on the screen
# Shown only with a display and an interactive terminal (gnuplot-nox has none); the window
# stays open after the script has ended.
if (strlen(system("printf '%s' \"${DISPLAY:-}\"")) > 0) {
  if (has_term("qt")) {
    set terminal qt persist size W_PX, H_PX enhanced font "Sans,10"
    replot
  } else {
    if (has_term("wxt")) {
      set terminal wxt persist size W_PX, H_PX enhanced font "Sans,10"
      replot
    } else {
      if (has_term("x11")) {
        set terminal x11 persist size W_PX, H_PX enhanced
        replot
      }
    }
  }
}
