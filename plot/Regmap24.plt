# Regmap24.plt -- draws the Taitel-Dukler flow-pattern map that Regmap24 has computed.
#
# Regmap24 runs "wgnuplot.exe Regmap24.plt" in its working directory at the end of a run.
# This script reads, from that directory:
#   Regmap24.plp  the plot window: " set xrange[JGMIN:JGMAX]" and " set yrange[JLMIN:JLMAX]"
#   Regmap24.cas  the case, when present: six gnuplot assignments with the fluids and the
#                 pipe (cas_rho_G, cas_rho_L in kg/m3, cas_mu_G, cas_mu_L in Pa s, cas_D_mm
#                 in mm, cas_incl_deg in degrees, positive downward), shown as the subtitle
#   Regmap24.out  the curves, pairs (JG, JL) in m/s in five blocks separated by two empty
#                 lines, each block headed by its triple point:
#                   block 0  transition B            headed by AB
#                   block 1  transition A, JG falling from AB, headed by AB
#                   block 2  transition A, JG rising from AB, headed by AB
#                   block 3  transition D            headed by BD
#                   block 4  transition C            headed by AC
#   Regmap24.pts  operating points to mark, when present: the CSV of regmap24-classify or
#                 plain "jg,jl" rows
# and, where regmap24-classify is on PATH and the case is known, a classified grid of the
# window that colours the flow regions behind the curves. It writes the map to
# Regmap24.png. Where a display and an interactive gnuplot terminal are available it also
# shows the map in a window.
#
# A triple point without a value stands as one line "? ?" in place of its block, so the
# later blocks keep their index; "?" is read as a missing value. Points with a negative JL
# (liquid flowing back, on upward slopes) cannot stand on a logarithmic axis and are left
# out. A block without a single drawable point is left out of the plot command, because
# gnuplot warns about such a block. The names of the flow regions are placed inside the
# classified regions where there are some, else from the curves themselves, so they follow
# the map whatever the fluids, the slope and the window.
# This script may be edited freely: Regmap24 never writes it. The launcher wgnuplot.exe
# uses a copy in the working directory before the one installed with it.

reset
set datafile missing "?"
curves = 'Regmap24.out'

# ---------------------------------------------------------------- picture and terminal
# Fixed margins, so the size of the plot area in pixels is known when the labels are sized.
W_PX = 1200
H_PX = 800
L_FR = 0.09
R_FR = 0.75
B_FR = 0.09
T_FR = 0.93      # lowered below for the subtitle
# Average width and height of a character of the region labels, in pixels.
CHAR_W_PX = 8.0
CHAR_H_PX = 17.0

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
# The text `accented` where it can be shown, `plain` otherwise.
fr(accented, plain) = UTF8 ? accented : plain
# A file of that name in the working directory (a directory of that name does not count).
file_here(name) = system(sprintf("[ -f '%s' ] && printf 1 || printf 0", name)) eq "1"
# With REGMAP24_PLOT_REPORT=1 in the environment the script says on the error stream what
# it has drawn (for the tests); otherwise it is silent.
REPORT = system("printf '%s' \"${REGMAP24_PLOT_REPORT:-}\"") eq "1"

# ---------------------------------------------------------------- the case
# The fluids and the pipe of the map, from Regmap24.cas, as a subtitle. Without the file,
# or with one that lacks a value, the picture has no subtitle.
case_names = "cas_rho_G cas_rho_L cas_mu_G cas_mu_L cas_D_mm cas_incl_deg"
undefine cas_*
if (file_here('Regmap24.cas')) { load 'Regmap24.cas' }
case_known = 1
do for [v in case_names] { case_known = case_known && exists(v) }
# A number in the short form of %g, with a power of ten as 10^{n} in enhanced text.
num(x) = gprintf("%h", x)
slope(deg) = (deg == 0) ? fr("horizontale", "horizontale") : \
             sprintf("%s%s (%s)", num(abs(deg)), fr("°", " deg"), \
                     (deg > 0) ? "descendante" : "montante")
if (case_known) {
  subtitle = sprintf(fr("gaz ρ_G %s kg/m³, μ_G %s Pa s ;  liquide ρ_L %s kg/m³, μ_L %s Pa s ;  D %s mm, conduite %s", \
                        "gaz rho_G %s kg/m3, mu_G %s Pa s ;  liquide rho_L %s kg/m3, mu_L %s Pa s ;  D %s mm, conduite %s"), \
                     num(cas_rho_G), num(cas_mu_G), num(cas_rho_L), num(cas_mu_L), \
                     num(cas_D_mm), slope(cas_incl_deg))
} else {
  subtitle = ""
}
if (strlen(subtitle) > 0) { T_FR = 0.90 }
if (REPORT) { print "Regmap24.plt: subtitle: " . subtitle }
PLOT_W_PX = W_PX * (R_FR - L_FR)
PLOT_H_PX = H_PX * (T_FR - B_FR)

# ---------------------------------------------------------------- reading the curves
# Read before the window is set: stats keeps only values inside the ranges in force.
# Blocks are numbered 1 to 5 here (block 0 of the file is 1): B, lower A, upper A, D, C.
IB = 1
IAL = 2
IAU = 3
ID = 4
IC = 5
NBLK = 5
# First pass: the number of lines with data, placeholders included (the size of the arrays).
stats [*:*] curves using (0) nooutput
NREC = exists("STATS_records") ? STATS_records : 0
array LX[NREC + 1]
array LY[NREC + 1]
array FIRST[NBLK]   # first and last record of each block
array LAST[NBLK]
array NVAL[NBLK]    # number of points with values
array NPOS[NBLK]    # number of drawable points (JG > 0 and JL > 0)
array TPX[NBLK]     # triple point at the head of the block, as written (m/s)
array TPY[NBLK]
do for [b = 1:NBLK] {
  FIRST[b] = 1
  LAST[b] = 0
  NVAL[b] = 0
  NPOS[b] = 0
  TPX[b] = NaN
  TPY[b] = NaN
}
# Second pass: every point in decades (NaN where it cannot be drawn), the record range of
# each block and its head.
rec = 0
prev_blk = 0
drawable = 0
store(b) = (rec = rec + 1, \
  drawable = (valid(1) && valid(2)) ? ($1 > 0 && $2 > 0) : 0, \
  LX[rec] = drawable ? log10($1) : NaN, \
  LY[rec] = drawable ? log10($2) : NaN, \
  (b != prev_blk) ? (FIRST[b] = rec, TPX[b] = valid(1) ? $1 : NaN, \
                     TPY[b] = valid(2) ? $2 : NaN, prev_blk = b) : 0, \
  LAST[b] = rec, NVAL[b] = NVAL[b] + (valid(1) && valid(2)), NPOS[b] = NPOS[b] + drawable, 0)
if (NREC > 0) {
  stats [*:*] curves using ((column(-2) >= 0 && column(-2) < NBLK) ? \
                              store(column(-2) + 1) : 0) nooutput
}

# ---------------------------------------------------------------- the plot window
# Regmap24.plp sets the ranges (over the menu defaults); a table plot then makes them
# readable as GPVAL_*.
set xrange [0.005:500]
set yrange [0.005:50]
load 'Regmap24.plp'
set table $window_probe
plot 1 notitle
unset table
undefine $window_probe
JGMIN = GPVAL_X_MIN
JGMAX = GPVAL_X_MAX
JLMIN = GPVAL_Y_MIN
JLMAX = GPVAL_Y_MAX
# A logarithmic axis needs positive limits. The map menu refuses such a window, but a range
# file written otherwise may hold one: a limit of zero or below, or a minimum not below its
# maximum, is replaced by one five decades under the upper limit.
if (JGMAX <= 0) { JGMAX = 1000.0 }
if (JGMIN <= 0 || JGMIN >= JGMAX) { JGMIN = JGMAX * 1e-5 }
if (JLMAX <= 0) { JLMAX = 100.0 }
if (JLMIN <= 0 || JLMIN >= JLMAX) { JLMIN = JLMAX * 1e-5 }
set xrange [JGMIN:JGMAX]
set yrange [JLMIN:JLMAX]
# The window in decades (logarithms to base 10), where all placing is done.
X0 = log10(JGMIN)
X1 = log10(JGMAX)
Y0 = log10(JLMIN)
Y1 = log10(JLMAX)

# Drawable points of each block inside the window (limits included).
array NIN[NBLK]
do for [b = 1:NBLK] {
  NIN[b] = 0
  do for [i = FIRST[b]:LAST[b]] {
    if (LX[i] >= X0 && LX[i] <= X1 && LY[i] >= Y0 && LY[i] <= Y1) { NIN[b] = NIN[b] + 1 }
  }
}

# ---------------------------------------------------------------- curves as functions
isnum(v) = (v == v)
# JL on block b at JG = 10^x (both in decades), interpolated linearly in decades between
# the first two neighbouring drawable points of the block that enclose x; `none` when no
# segment of the block reaches x.
encloses(i, x) = isnum(LX[i]) && isnum(LX[i + 1]) && LX[i] != LX[i + 1] && \
                 (LX[i] - x) * (LX[i + 1] - x) <= 0
along(i, x) = LY[i] + (LY[i + 1] - LY[i]) * (x - LX[i]) / (LX[i + 1] - LX[i])
yat(b, x, none) = (yat_v = none, yat_f = 0, \
  sum [i = FIRST[b] : LAST[b] - 1] ((!yat_f && encloses(i, x)) ? \
                                     (yat_v = along(i, x), yat_f = 1, 0) : 0), \
  yat_v)
# A triple point that can be drawn, in decades.
tp_ok(b) = isnum(TPX[b]) && isnum(TPY[b]) && TPX[b] > 0 && TPY[b] > 0
lgx(b) = log10(TPX[b])
lgy(b) = log10(TPY[b])
inside(b) = tp_ok(b) && lgx(b) >= X0 && lgx(b) <= X1 && lgy(b) >= Y0 && lgy(b) <= Y1
clamp(v, lo, hi) = (v < lo) ? lo : ((v > hi) ? hi : v)
max2(a, b) = (a > b) ? a : b
min2(a, b) = (a < b) ? a : b

# The bounds of each flow region above and below the gas velocity x, in decades. A curve
# that does not reach x gives the window edge on the side where it has left the window.
AB_ok = tp_ok(IB)
BD_ok = tp_ok(ID)
AC_ok = tp_ok(IC)
xAB = AB_ok ? lgx(IB) : X1
xAC = AC_ok ? lgx(IC) : X0
yBD = BD_ok ? lgy(ID) : Y1
# Transition A as one curve: the lower branch left of AB, the upper branch right of it.
yA(x) = (x < xAB) ? yat(IAL, x, Y0) : yat(IAU, x, Y0)
# Dispersed bubbles: above D, up to the top of the window.
lo_bubbles(x) = yat(ID, x, Y1)
hi_bubbles(x) = Y1
# Intermittent: below D, above A left of AB and above B right of it.
lo_interm(x) = (x < xAB) ? yA(x) : yat(IB, x, Y1)
hi_interm(x) = yat(ID, x, yBD)
# Annular: right of B, above the upper branch of A.
lo_annular(x) = yat(IAU, x, Y0)
hi_annular(x) = yat(IB, x, Y1)
# Stratified smooth: below A left of AC, below C right of it.
lo_smooth(x) = Y0
hi_smooth(x) = (x < xAC) ? yat(IAL, x, Y0) : yat(IC, x, Y0)
# Stratified wavy: above C, below A, right of AC.
lo_wavy(x) = yat(IC, x, Y0)
hi_wavy(x) = yA(x)

# ---------------------------------------------------------------- regions from classification
# Where regmap24-classify is on PATH and the case is known, every point of a logarithmic
# grid of the window is classified on its own, and the regions are painted in light colours
# behind the curves: the colours come from point classification, the lines from the traced
# transitions, so the picture shows where the two agree. The command prints "jg jl code"
# lines, JL rows rising and JG rising in each row, a blank line after each row, with code
# 0 SS, 1 SW, 2 I, 3 A, 4 DB, and -1 where the momentum balance has no root. Without the
# command, or when it fails, the picture is drawn from the curves alone.
array CODE_R[5] = [4, 5, 2, 3, 1]             # the region (numbered as above) of codes 0 to 4
array REG_CODE[5] = ["DB", "I", "A", "SS", "SW"]
array REG_RGB[5] = [0xfff0a8, 0xfdd9b5, 0xe6d2f0, 0xcfe2f6, 0xcdebc6]
NONE_RGB = 0xe4e4e4                           # points without a regime
GRID_OK = 0
NX = 0
NY = 0
GFAIL = 0
GRID_WHY = case_known ? "" : "no case file"
if (case_known && strlen(system("command -v regmap24-classify 2>/dev/null")) == 0) {
  GRID_WHY = "regmap24-classify not found"
}
if (strlen(GRID_WHY) == 0) {
  # 20 points per decade, fewer in a wide window: about 10000 points at most.
  GRID_D = max2(1, floor(min2(20, sqrt(10000 / ((X1 - X0) * (Y1 - Y0))))))
  NXM = ceil(GRID_D * (X1 - X0)) + 3
  NYM = ceil(GRID_D * (Y1 - Y0)) + 3
  if (NXM * NYM > 40000) { GRID_WHY = "window too wide" }
}
if (strlen(GRID_WHY) == 0) {
  array GC[NXM * NYM]     # code of each grid point, row by row (-2 where none came)
  array GXV[NXM]          # JG of each column and JL of each row, in decades
  array GYV[NYM]
  dummy = sum [k = 1:NXM * NYM] (GC[k] = -2, 0)
  gx = 0
  gy = 0
  grow = -1
  # One grid point: its column counts up within the row; a new row starts after a blank line.
  cell(x, y, c) = (c == -8) ? 0 : (c == -9) ? (GFAIL = 1, 0) : \
    (gy = column(-1) + 1, gx = (gy != grow) ? 1 : gx + 1, grow = gy, \
     (x > 0 && y > 0 && gx <= NXM && gy <= NYM && c >= -1 && c <= 4) ? \
       (GC[(gy - 1) * NXM + gx] = c, GXV[gx] = log10(x), GYV[gy] = log10(y), \
        NX = max2(NX, gx), NY = max2(NY, gy), 0) : (GFAIL = 1, 0))
  # A failing command leaves the line "0 0 -9" behind, and "0 0 -8" ends the data in any
  # case, so that gnuplot always finds a point to read.
  stats [*:*][*:*] sprintf("< { regmap24-classify --grid --points-per-decade %d --case Regmap24.cas " . \
                           "--plp Regmap24.plp || echo '0 0 -9'; }; echo '0 0 -8'", GRID_D) \
        using (cell($1, $2, $3)) nooutput
  GRID_OK = !GFAIL && NX >= 2 && NY >= 2
  if (!GRID_OK) { GRID_WHY = "regmap24-classify gave no usable grid" }
  if (GRID_OK) {
    CW = GXV[2] - GXV[1]          # one step of the grid, in decades
    CH = GYV[2] - GYV[1]
  }
}
# Cell k (1 to NX NY, row by row): its column, row, code and bounds in decades (half way to
# the neighbours, half a step beyond at the edges).
kx(k) = int(k - 1) % NX + 1
ky(k) = int((k - 1) / NX) + 1
# The codes again, indexed by cell (quicker to reach than through the column and the row).
if (GRID_OK) {
  array GK[NX * NY]
  dummy = sum [k = 1:NX * NY] (GK[k] = GC[(ky(k) - 1) * NXM + kx(k)], 0)
}
kc(k) = GK[k]
xlo(i) = (i > 1) ? (GXV[i - 1] + GXV[i]) / 2 : GXV[1] - (GXV[2] - GXV[1]) / 2
xhi(i) = (i < NX) ? (GXV[i] + GXV[i + 1]) / 2 : GXV[NX] + (GXV[NX] - GXV[NX - 1]) / 2
ylo(i) = (i > 1) ? (GYV[i - 1] + GYV[i]) / 2 : GYV[1] - (GYV[2] - GYV[1]) / 2
yhi(i) = (i < NY) ? (GYV[i] + GYV[i + 1]) / 2 : GYV[NY] + (GYV[NY] - GYV[NY - 1]) / 2
kfill(k) = (kc(k) >= 0) ? REG_RGB[CODE_R[kc(k) + 1]] : NONE_RGB
# The number of cells of each code, for the key and the report; the runs of one code along
# each row, which are drawn as one box each and tell where a name fits.
array GCOUNT[6]                               # codes -1 to 4
if (GRID_OK) {
  dummy = sum [c = 1:6] (GCOUNT[c] = 0, 0)
  dummy = sum [k = 1:NX * NY] ((GK[k] >= -1) ? (GCOUNT[GK[k] + 2] = GCOUNT[GK[k] + 2] + 1, 0) : 0)
  array RS[NX * NY]       # first and last column of the run that holds cell k
  array RE[NX * NY]
  dummy = sum [k = 1:NX * NY] \
    (RS[k] = (kx(k) > 1 && kc(k - 1) == kc(k)) ? RS[k - 1] : kx(k), 0)
  dummy = sum [i = 1:NX * NY] (k = NX * NY + 1 - i, \
    RE[k] = (kx(k) < NX && kc(k + 1) == kc(k)) ? RE[k + 1] : kx(k), 0)
  NRUN = sum [k = 1:NX * NY] ((kc(k) >= -1 && RS[k] == kx(k)) ? 1 : 0)
  array RUNK[NRUN]        # the cell that starts each run
  nrun = 0
  dummy = sum [k = 1:NX * NY] ((kc(k) >= -1 && RS[k] == kx(k)) ? (nrun = nrun + 1, RUNK[nrun] = k, 0) : 0)
}
# The rectangle of 2a+1 columns and 2b+1 rows around cell k lies in the grid and holds code
# c only: in each of its rows, the run of code c through its column spans its width.
fits(c, k, a, b) = (kx(k) - a >= 1 && kx(k) + a <= NX && ky(k) - b >= 1 && ky(k) + b <= NY) ? \
  ((sum [j = -b:b] ((kc(k + j * NX) == c && RS[k + j * NX] <= kx(k) - a && \
                     RE[k + j * NX] >= kx(k) + a) ? 1 : 0)) == 2 * b + 1) : 0

# ---------------------------------------------------------------- operating points
# Regmap24.pts, when present beside the other files, holds operating points to mark on the
# map: the CSV that regmap24-classify writes (header "jg,jl,regime,..."; regime SS, SW, I,
# A, DB, or NONE where the momentum balance has no root), each point marked with the sign
# of its regime, or plain "jg,jl" rows (with or without a header line), all marked alike.
# Points that a logarithmic map cannot show (a velocity of zero or below, or no number) and
# points outside the window are left out.
PTS_N = 0          # points read
PTS_IN = 0         # points inside the window
PTS_REGIME = 0     # the file gives a regime per point
array PTS_COUNT[6]                            # points inside the window, codes -1 to 4
do for [c = 1:6] { PTS_COUNT[c] = 0 }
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
    pcode(s) = (s eq "SS") ? 0 : (s eq "SW") ? 1 : (s eq "I") ? 2 : (s eq "A") ? 3 : \
               (s eq "DB") ? 4 : -1
    in_window(x, y) = x > 0 && y > 0 && log10(x) >= X0 && log10(x) <= X1 && \
                      log10(y) >= Y0 && log10(y) <= Y1
    pstore(x, y) = (valid(1) && valid(2) && x > 0 && y > 0) ? \
      (PTS_N = PTS_N + 1, PX[PTS_N] = x, PY[PTS_N] = y, \
       PC[PTS_N] = PTS_REGIME ? pcode(strcol(3)) : -1, \
       in_window(x, y) ? (PTS_IN = PTS_IN + 1, \
                          PTS_COUNT[PC[PTS_N] + 2] = PTS_COUNT[PC[PTS_N] + 2] + 1) : 0, 0) : 0
    set datafile separator ","
    stats [*:*][*:*] 'Regmap24.pts' skip PTS_SKIP using (pstore($1, $2)) nooutput
    set datafile separator whitespace
  }
}

# ---------------------------------------------------------------- the picture
if (strlen(subtitle) > 0) {
  set title fr("Carte d'écoulement de Taitel et Dukler", "Carte d'ecoulement de Taitel et Dukler") \
      . "\n{/=10 " . subtitle . "}" font ",14"
} else {
  set title fr("Carte d'écoulement de Taitel et Dukler", "Carte d'ecoulement de Taitel et Dukler") \
      font ",14"
}
set xlabel "JG vitesse superficielle du gaz (m/s)"
set ylabel "JL vitesse superficielle du liquide (m/s)"
set logscale xy
set format x "%g"
set format y "%g"
set mxtics 10
set mytics 10
# Over coloured regions the grid lines are plot elements drawn after the regions (below).
if (!GRID_OK) {
  set grid xtics ytics mxtics mytics lt 1 lc rgb "#d0d0d0" lw 0.7, lt 1 lc rgb "#ececec" lw 0.5
}
set lmargin at screen L_FR
set rmargin at screen R_FR
set bmargin at screen B_FR
set tmargin at screen T_FR
set key at screen R_FR + 0.015, T_FR top left Left reverse box opaque spacing 1.3 samplen 3 \
    width -2 title (GRID_OK || PTS_N > 0) ? fr("Légende", "Legende") : "Transitions"
set clip two

set style line 1 lc rgb "#1f4e9c" lw 2.2 dt 1          # A
set style line 2 lc rgb "#c0392b" lw 2.2 dt 2          # B
set style line 3 lc rgb "#1e8449" lw 2.2 dt 4          # C
set style line 4 lc rgb "#7d3c98" lw 2.2 dt 5          # D
set style line 9 lc rgb "black" pt 7 ps 1.4            # triple points

# Region names. The five regions: 1 dispersed bubbles, 2 intermittent, 3 annular,
# 4 stratified smooth, 5 stratified wavy. Without a classified grid each name is placed between the lower and the
# upper bound of its region, with its centre between the gas velocities REG_A and REG_B
# (decades). NSCAN + 1 positions are tried; at each, the room between the bounds is taken
# over the whole width of the text. The name goes to the position nearest the preferred
# gas velocity REG_M among those with ample room, or else to the one with the most room,
# centred in that room and kept inside the window. It is left out when its region has no
# room for it in the window, and when the curves that bound it are not in the window.
lo_reg(r, x) = (r == 1) ? lo_bubbles(x) : (r == 2) ? lo_interm(x) : (r == 3) ? lo_annular(x) : \
               (r == 4) ? lo_smooth(x) : lo_wavy(x)
hi_reg(r, x) = (r == 1) ? hi_bubbles(x) : (r == 2) ? hi_interm(x) : (r == 3) ? hi_annular(x) : \
               (r == 4) ? hi_smooth(x) : hi_wavy(x)
array REG_TEXT[5] = [fr("bulles dispersées", "bulles dispersees"), "intermittent", "annulaire", \
                     fr("stratifié\nlisse", "stratifie\nlisse"), \
                     fr("stratifié\nà vagues", "stratifie\na vagues")]
array REG_LINES[5] = [1, 1, 1, 2, 2]
array REG_CHARS[5] = [17, 12, 9, 9, 9]
array REG_A[5] = [X0, X0, xAB, X0, xAC]
array REG_B[5] = [X1, X1, X1, X1, X1]
# Preferred centres: the middle of the span, except stratified smooth flow, which is named
# where it lies under transition A, left of AC, rather than in the narrow part under C.
array REG_M[5] = [(X0 + X1) / 2, (X0 + min2(xAB, X1)) / 2, (max2(xAB, X0) + X1) / 2, \
                  (X0 + max2(xAC, X0)) / 2, (max2(xAC, X0) + X1) / 2]
array REG_ON[5] = [NIN[ID] > 0, NIN[IAL] + NIN[ID] > 0, AB_ok && NIN[IB] + NIN[IAU] > 0, \
                   AC_ok && NIN[IAL] + NIN[IC] > 0, AC_ok && NIN[IC] + NIN[IAU] > 0]
NSCAN = 48
AMPLE = 8      # ample room: this many half text heights
DX_PX = (X1 - X0) / PLOT_W_PX
DY_PX = (Y1 - Y0) / PLOT_H_PX
set style textbox opaque noborder margins 1, 1
do for [r = 1:5] {
  if (REG_ON[r] && !GRID_OK) {
    hw = REG_CHARS[r] * CHAR_W_PX * DX_PX / 2
    hh = REG_LINES[r] * CHAR_H_PX * DY_PX / 2
    a = max2(REG_A[r], X0) + hw
    b = min2(REG_B[r], X1) - hw
    if (a > b) { a = (a + b) / 2; b = a }
    mid = REG_M[r]
    best_room = -1e9; best_x = mid; best_y = NaN
    near_d = 1e9; near_x = NaN; near_y = NaN
    do for [k = 0:NSCAN] {
      x = a + (b - a) * k / NSCAN
      lo = Y0; hi = Y1
      do for [s = -1:1] {
        lo = max2(lo, lo_reg(r, x + s * hw))
        hi = min2(hi, hi_reg(r, x + s * hw))
      }
      room = hi - lo
      if (room > best_room) { best_room = room; best_x = x; best_y = (lo + hi) / 2 }
      if (room >= AMPLE * hh && abs(x - mid) < near_d) {
        near_d = abs(x - mid); near_x = x; near_y = (lo + hi) / 2
      }
    }
    if (isnum(near_x)) { best_x = near_x; best_y = near_y; best_room = AMPLE * hh }
    if (best_room >= 2 * hh) {
      best_y = clamp(best_y, Y0 + hh, Y1 - hh)
      set label r REG_TEXT[r] at 10**best_x, 10**best_y center front \
          textcolor rgb "#202020" font ",12" boxed
    }
  }
}

# Region names from the classified grid: each name goes to a cell of its region around which
# a rectangle of its region holds the whole text, with a margin when there is room; of
# those, the cell nearest the middle of the region. A region too small for its name gets
# its code (SS, SW, I, A, DB), which the key explains; one too small for that is left
# unnamed.
NAMED = 0
if (GRID_OK) {
  CW_PX = CW / DX_PX            # and in pixels
  CH_PX = CH / DY_PX
  # The tries, in order: the name with a margin of 3, 2, 1.5 and 1 times its size, then
  # the code with 1 and 0.7 (a little over the edge of its region, on a white box).
  array TRY_CODE[6] = [0, 0, 0, 0, 1, 1]
  array TRY_MARGIN[6] = [3, 2, 1.5, 1, 1, 0.7]
  do for [c = 0:4] {
    r = CODE_R[c + 1]
    n = GCOUNT[c + 2]
    if (n > 0) {
      # (a sum takes in all that follows it: the quotient comes after its brackets)
      mx = (sum [k = 1:NX * NY] ((kc(k) == c) ? kx(k) : 0)) / (1.0 * n)
      my = (sum [k = 1:NX * NY] ((kc(k) == c) ? ky(k) : 0)) / (1.0 * n)
      placed = 0
      do for [t = 1:6] {
        if (!placed) {
          name = TRY_CODE[t] ? REG_CODE[r] : REG_TEXT[r]
          chars = TRY_CODE[t] ? strlen(REG_CODE[r]) : REG_CHARS[r]
          lines = TRY_CODE[t] ? 1 : REG_LINES[r]
          am = ceil(TRY_MARGIN[t] * chars * CHAR_W_PX / 2 / CW_PX - 0.5)
          bm = ceil(TRY_MARGIN[t] * lines * CHAR_H_PX / 2 / CH_PX - 0.5)
          best_d = 1e30
          best_k = 0
          dummy = sum [k = 1:NX * NY] ((kc(k) == c && fits(c, k, am, bm)) ? \
            (d = ((kx(k) - mx) * CW_PX)**2 + ((ky(k) - my) * CH_PX)**2, \
             (d < best_d) ? (best_d = d, best_k = k, 0) : 0) : 0)
          if (best_k > 0) {
            placed = 1
            NAMED = NAMED + 1
            # Kept inside the window.
            hw = chars * CHAR_W_PX * DX_PX / 2
            hh = lines * CHAR_H_PX * DY_PX / 2
            lx = clamp(GXV[kx(best_k)], X0 + hw, X1 - hw)
            ly = clamp(GYV[ky(best_k)], Y0 + hh, Y1 - hh)
            if (TRY_MARGIN[t] >= 1) {
              set label r name at 10**lx, 10**ly center front textcolor rgb "#202020" font ",12"
            } else {
              set label r name at 10**lx, 10**ly center front textcolor rgb "#202020" font ",12" boxed
            }
          }
        }
      }
    }
  }
}

# Triple points AB, BD and AC, the heads of blocks 0, 3 and 4, where they lie in the window.
array TP_NAME[3] = ["AB", "BD", "AC"]
array TP_BLK[3] = [IB, ID, IC]
do for [t = 1:3] {
  b = TP_BLK[t]
  if (inside(b)) {
    set label 100 + t TP_NAME[t] at TPX[b], TPY[b] point ls 9 offset 0.9, 0.7 front font ",11"
  }
}

# The plot command: one element per block that has a drawable point in the window, so a
# block that holds only its placeholder or only negative JL never reaches the plot (gnuplot
# warns about a data set without a valid point). A transition that is not drawn still has
# its line in the key: outside the window, or not drawn, with a line of the note under the
# key that says why in the terms of the console: not traced, where the console names a
# triple point without a usable value (its placeholder in the file) or the triple point AC
# at JL <= 0; ended at its first point, its triple point lying at a negative JL (as A and B
# when AB lies at a negative JL on an upward slope: the console shows their headings and
# one regime line each, with that negative JL); or only at negative JL.
cmd = ""
# An element with a sampling range of its own ("[i=1:N:1] '+' ...") needs the word "sample"
# before it when it comes first, where the range would otherwise be the plot's, and must
# not have it anywhere else.
add(s) = (cmd = cmd . ((strlen(cmd) > 0) ? ", " : ((s[1:1] eq "[") ? "sample " : "")) . s, 0)
# The classified regions first, behind everything else: one box per run of a code along a
# row (from the cell that starts it), a little wider than its cells so that no seam shows.
SEAM = 0.02
if (GRID_OK) {
  dummy = add(sprintf("[i=1:%d:1] '+' using (10**GXV[kx(RUNK[$1])]):(10**GYV[ky(RUNK[$1])]):" . \
    "(10**(xlo(kx(RUNK[$1])) - SEAM * CW)):(10**(xhi(RE[RUNK[$1]]) + SEAM * CW)):" . \
    "(10**(ylo(ky(RUNK[$1])) - SEAM * CH)):(10**(yhi(ky(RUNK[$1])) + SEAM * CH)):" . \
    "(kfill(RUNK[$1])) with boxxyerror fs solid 1.0 noborder fc rgb variable notitle", NRUN))
  # The grid lines over them, at 1 to 9 times each power of ten: line i of an axis from
  # decade lo(axis) on, or nothing outside the window.
  GX0 = floor(X0)
  GY0 = floor(Y0)
  gv(lo, i) = (int(i - 1) % 9 + 1) * 10**(lo + int((i - 1) / 9))
  gmajor(i) = (int(i - 1) % 9 == 0)
  NGX = 9 * (ceil(X1) - GX0 + 1)
  NGY = 9 * (ceil(Y1) - GY0 + 1)
  do for [major = 0:1] {
    dummy = add(sprintf("[i=1:%d:1] '+' using ((gmajor($1) == %d && log10(gv(GX0, $1)) >= X0 && " . \
      "log10(gv(GX0, $1)) <= X1) ? gv(GX0, $1) : NaN):(JLMIN):(0):(JLMAX - JLMIN) " . \
      "with vectors nohead lc rgb '#ffffff' lw %.1f notitle", NGX, major, major ? 1.0 : 0.5))
    dummy = add(sprintf("[i=1:%d:1] '+' using (JGMIN):((gmajor($1) == %d && log10(gv(GY0, $1)) >= Y0 && " . \
      "log10(gv(GY0, $1)) <= Y1) ? gv(GY0, $1) : NaN):(JGMAX - JGMIN):(0) " . \
      "with vectors nohead lc rgb '#ffffff' lw %.1f notitle", NGY, major, major ? 1.0 : 0.5))
  }
}
block(b) = sprintf("curves index %d using 1:2", b - 1)
# nval, npos: points with a value and drawable points of the curve's blocks, heads
# included; heads: the number of its blocks; tp: its triple point; tpjl: that point's JL.
why(nval, npos, heads, tp, tpjl) = \
  (nval == 0) ? sprintf(fr("non tracée : point triple %s\n    inutilisable (voir la console)", \
                           "non tracee : point triple %s\n    inutilisable (voir la console)"), tp) : \
  (tpjl <= 0 && nval == heads) ? sprintf(fr("non tracée : JL ≤ 0 en %s", \
                                            "non tracee : JL <= 0 en %s"), tp) : \
  (tpjl < 0 && npos == 0) ? sprintf(fr("JL < 0 dès %s, arrêtée\n    au premier point", \
                                       "JL < 0 des %s, arretee\n    au premier point"), tp) : \
  (npos == 0) ? fr("seulement à JL < 0", "seulement a JL < 0") : ""
KEY_N = 0      # lines of the key, for the note under it
NOTE = ""      # the note under the key
note(s) = (NOTE = NOTE . ((strlen(NOTE) > 0) ? "\n" : "") . s, 0)
array CURVE_NAME[4] = ["A", "B", "C", "D"]
array CURVE_TP[4] = ["AB", "AB", "AC", "BD"]
array CURVE_LS[4] = [1, 2, 3, 4]
array CURVE_BLK1[4] = [IAL, IB, IC, ID]
array CURVE_BLK2[4] = [IAU, IB, IC, ID]
dummy = 0
do for [c = 1:4] {
  b1 = CURVE_BLK1[c]
  b2 = CURVE_BLK2[c]
  title = sprintf("title 'Transition %s'", CURVE_NAME[c])
  style = sprintf(" with lines ls %d ", CURVE_LS[c])
  KEY_N = KEY_N + 1
  if (NIN[b1] > 0) { dummy = add(block(b1) . style . title); title = "notitle" }
  if (b2 != b1 && NIN[b2] > 0) { dummy = add(block(b2) . style . title); title = "notitle" }
  if (title ne "notitle") {
    n2 = (b2 != b1)
    reason = why(NVAL[b1] + n2 * NVAL[b2], NPOS[b1] + n2 * NPOS[b2], 1 + n2, \
                 CURVE_TP[c], TPY[b1])
    if (strlen(reason) > 0) {
      dummy = note(sprintf("%s : %s", CURVE_NAME[c], reason))
      dummy = add(sprintf("keyentry%s title \"Transition %s %s\"", style, CURVE_NAME[c], \
                          fr("(non dessinée)", "(non dessinee)")))
    } else {
      dummy = add(sprintf("keyentry%s title \"Transition %s %s\"", style, CURVE_NAME[c], \
                          fr("(hors fenêtre)", "(hors fenetre)")))
    }
  }
}
# The operating points, over the curves: a sign and a colour per regime, or one for all.
array PT_TYPE[6] = [2, 7, 5, 9, 11, 13]       # codes -1 (NONE) to 4
array PT_RGB[6] = [0x000000, 0x1a4f8b, 0x2b7a2b, 0xc25a00, 0x7b2d9c, 0x9a7b00]
array PT_CODE[6] = ["NONE", "SS", "SW", "I", "A", "DB"]
array PT_NAME[6] = [fr("sans régime (NONE)", "sans regime (NONE)"), \
                    fr("stratifié lisse (SS)", "stratifie lisse (SS)"), \
                    fr("stratifié à vagues (SW)", "stratifie a vagues (SW)"), \
                    "intermittent (I)", "annulaire (A)", \
                    fr("bulles dispersées (DB)", "bulles dispersees (DB)")]
if (PTS_N > 0) {
  if (PTS_REGIME) {
    do for [c = -1:4] {
      if (PTS_COUNT[c + 2] > 0) {
        KEY_N = KEY_N + 1
        dummy = add(sprintf("[i=1:%d:1] '+' using (PC[$1] == %d ? PX[$1] : NaN):(PY[$1]) " . \
                            "with points pt %d ps 1.3 lw 1.5 lc rgb '#%06x' title \"%s %s\"", \
                            PTS_N, c, PT_TYPE[c + 2], PT_RGB[c + 2], "points", \
                            GRID_OK ? PT_CODE[c + 2] : PT_NAME[c + 2]))
      }
    }
  } else {
    KEY_N = KEY_N + 1
    dummy = add(sprintf("[i=1:%d:1] '+' using (PX[$1]):(PY[$1]) with points pt 6 ps 1.3 " . \
                        "lw 1.5 lc rgb 'black' title \"%s\"", PTS_N, \
                        fr("points de fonctionnement", "points de fonctionnement")))
  }
}

# The regions in the key, with the note that tells where colours and lines come from.
array REG_NAME[5] = [fr("bulles dispersées", "bulles dispersees"), "intermittent", "annulaire", \
                     fr("stratifié lisse", "stratifie lisse"), \
                     fr("stratifié à vagues", "stratifie a vagues")]
if (GRID_OK) {
  do for [c = 0:4] {
    r = CODE_R[c + 1]
    if (GCOUNT[c + 2] > 0) {
      KEY_N = KEY_N + 1
      dummy = add(sprintf("keyentry with boxes fs solid 1.0 border lc rgb '#b0b0b0' " . \
                          "fc rgb '#%06x' title \"%s (%s)\"", REG_RGB[r], REG_NAME[r], REG_CODE[r]))
    }
  }
  if (GCOUNT[1] > 0) {
    KEY_N = KEY_N + 1
    dummy = add(sprintf("keyentry with boxes fs solid 1.0 border lc rgb '#b0b0b0' " . \
                        "fc rgb '#%06x' title \"%s\"", NONE_RGB, \
                        fr("sans régime (pas d'équilibre)", "sans regime (pas d'equilibre)")))
  }
}
GRID_NOTE = GRID_OK ? fr("Couleurs : régime de chaque point\n    (regmap24-classify).\n" . \
                         "Lignes : transitions tracées.", \
                         "Couleurs : regime de chaque point\n    (regmap24-classify).\n" . \
                         "Lignes : transitions tracees.") : ""

# With no curve at all in the window the map is an empty frame (gnuplot cannot draw a plot
# made of key entries only).
if (NIN[IAL] + NIN[IAU] + NIN[IB] + NIN[IC] + NIN[ID] == 0) {
  set label 99 fr("aucune transition dans la fenêtre", "aucune transition dans la fenetre") \
      at graph 0.5, 0.5 center front
  dummy = add("JLMIN * 1e-3 notitle")
}

# The note under the key: the curves that are not drawn, and why; where the colours and the
# lines come from.
NOTE_ALL = (strlen(NOTE) > 0) ? fr("Non dessinées :\n", "Non dessinees :\n") . NOTE : ""
NOTE_ALL = NOTE_ALL . ((strlen(NOTE_ALL) > 0 && strlen(GRID_NOTE) > 0) ? "\n\n" : "") . GRID_NOTE
if (strlen(NOTE_ALL) > 0) {
  set label 98 NOTE_ALL \
      at screen R_FR + 0.015, T_FR - (KEY_N + 2.5) * 1.3 * CHAR_H_PX / H_PX left front font ",10"
}

if (REPORT) {
  print "Regmap24.plt: not drawn: " . NOTE
  if (PTS_N > 0 && PTS_REGIME) {
    print sprintf("Regmap24.plt: points: %d read, %d in the window (NONE %d, SS %d, SW %d, I %d, A %d, DB %d)", \
                  PTS_N, PTS_IN, PTS_COUNT[1], PTS_COUNT[2], PTS_COUNT[3], PTS_COUNT[4], \
                  PTS_COUNT[5], PTS_COUNT[6])
  }
  if (PTS_N > 0 && !PTS_REGIME) {
    print sprintf("Regmap24.plt: points: %d read, %d in the window", PTS_N, PTS_IN)
  }
  if (GRID_OK) {
    print sprintf("Regmap24.plt: regions: %d drawn from %d x %d points, %d named", \
                  (GCOUNT[2] > 0) + (GCOUNT[3] > 0) + (GCOUNT[4] > 0) + (GCOUNT[5] > 0) + (GCOUNT[6] > 0), \
                  NX, NY, NAMED)
  } else {
    print "Regmap24.plt: regions: none (" . GRID_WHY . ")"
  }
}

set output 'Regmap24.png'
eval "plot " . cmd
unset output

# ---------------------------------------------------------------- window on the screen
# Shown only with a display and an interactive terminal (gnuplot-nox has none); the window
# stays open after the script has ended.
display = system("printf '%s' \"${DISPLAY:-}\"")
if (strlen(display) > 0) {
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
