// Draws the ribbon skin: one PNG per image of SkinImageTable.h, painted by
// code (gradient frames by state, context tints) and from the text pixel
// maps, a UTF-16 INI of the look's colours, and a resource script that
// binds them into a resource-only module. With --test it draws the test
// skin instead: every part one flat colour that names it.
//
//   skingen --maps pixelmaps.txt --out DIR [--test]
//
// Every pixel map is checked against the generator's table of maps before
// anything is written; a map that disagrees is named and nothing is
// written.

#include "SkinImageTable.h"

#include <png.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <sys/stat.h>

namespace
{
// Channels are plain ints expected to stay from 0 to 255; EncodePng casts each one to a byte. Mix
// between two in-range colours stays in range.
struct Rgb
{
    int r, g, b;
};

// Serves as the transparent key. Every Picture starts filled with it, and drawing code sets corner
// pixels back to it to round them. A part or pixel that nothing paints therefore stays
// transparent.
const Rgb kMagenta = {255, 0, 255};

// A zero or negative den returns a unchanged, so a gradient one row tall cannot divide by zero.
Rgb Mix(Rgb a, Rgb b, int num, int den)
{
    if (den <= 0)
        return a;
    // Each channel moves num/den of the way from a to b, truncated toward zero. Example:
    // Mix({0,0,0}, {255,255,255}, 2, 3) gives 170 in each channel.
    return {a.r + (b.r - a.r) * num / den, a.g + (b.g - a.g) * num / den, a.b + (b.b - a.b) * num / den};
}

// A row-major RGB canvas. Paint and main stack an image's parts vertically in one Picture, so part
// k occupies rows k*cy to k*cy+cy-1.
class Picture
{
public:
    // The size is computed in size_t so the product of two ints cannot overflow int.
    Picture(int cx, int cy) : m_cx(cx), m_cy(cy), m_pixels(static_cast<size_t>(cx) * cy, kMagenta) {}
    int Width() const { return m_cx; }
    int Height() const { return m_cy; }
    void Set(int x, int y, Rgb c)
    {
        // Coordinates outside the canvas are silently dropped. Fill, Frame, DrawMap and the
        // context tab's oversized frame rely on this clipping instead of checking bounds
        // themselves.
        if (x >= 0 && y >= 0 && x < m_cx && y < m_cy)
            m_pixels[static_cast<size_t>(y) * m_cx + x] = c;
    }
    // No bounds check here, unlike Set; callers such as EncodePng stay within Width and Height.
    Rgb Get(int x, int y) const { return m_pixels[static_cast<size_t>(y) * m_cx + x]; }
    void Fill(int x, int y, int cx, int cy, Rgb c)
    {
        // A zero or negative width or height draws nothing.
        for (int j = y; j < y + cy; ++j)
            for (int i = x; i < x + cx; ++i)
                Set(i, j, c);
    }
    // A vertical gradient from top to bottom over the rectangle.
    void Gradient(int x, int y, int cx, int cy, Rgb top, Rgb bottom)
    {
        // Row j takes Mix(top, bottom, j, cy - 1), so the first row is exactly top and the last
        // exactly bottom. Example: with cy 5 the divisor is 4 and row 2 lies halfway. With cy 1
        // the divisor is raised to 1 and only top appears.
        for (int j = 0; j < cy; ++j)
            Fill(x, y + j, cx, 1, Mix(top, bottom, j, std::max(1, cy - 1)));
    }
    void Frame(int x, int y, int cx, int cy, Rgb c)
    {
        // The four one-pixel edges overlap at the corners. A width or height of 1 collapses the
        // frame into a single line.
        Fill(x, y, cx, 1, c);
        Fill(x, y + cy - 1, cx, 1, c);
        Fill(x, y, 1, cy, c);
        Fill(x + cx - 1, y, 1, cy, c);
    }
    const std::vector<Rgb>& Pixels() const { return m_pixels; }

private:
    int m_cx, m_cy;
    std::vector<Rgb> m_pixels;
};

// How a part looks in a state.
struct Style
{
    // top and bottom are the ends of the vertical gradient, border is the outer line, and inner is
    // the light line one pixel inside the border.
    Rgb top, bottom, border, inner;
};

bool StyleOf(char state, Style* pStyle)
{
    // Letters with no case here, such as 'n' and 'i', return false. Callers then draw nothing,
    // which leaves that part transparent.
    switch (state)
    {
    case 'N': *pStyle = {{234, 242, 252}, {205, 222, 244}, {150, 178, 214}, {248, 251, 255}}; return true;
    case 'h': *pStyle = {{255, 248, 214}, {255, 216, 128}, {222, 186, 106}, {255, 253, 238}}; return true;
    case 'p': *pStyle = {{248, 196, 136}, {250, 160, 80}, {178, 128, 70}, {252, 214, 170}}; return true;
    case 'o': *pStyle = {{250, 206, 150}, {246, 176, 96}, {186, 136, 76}, {253, 226, 190}}; return true;
    case 'c': *pStyle = {{255, 232, 180}, {252, 196, 112}, {200, 152, 86}, {255, 242, 214}}; return true;
    case 'C': *pStyle = {{252, 206, 128}, {244, 156, 64}, {176, 118, 58}, {254, 222, 168}}; return true;
    case 'd': *pStyle = {{238, 240, 244}, {218, 223, 230}, {170, 180, 192}, {250, 250, 252}}; return true;
    case 'g': *pStyle = {{245, 250, 255}, {224, 236, 251}, {160, 188, 224}, {255, 255, 255}}; return true;
    case 's': *pStyle = {{252, 253, 255}, {224, 236, 250}, {141, 178, 227}, {255, 255, 255}}; return true;
    case 'S': *pStyle = {{255, 252, 240}, {232, 238, 246}, {190, 170, 120}, {255, 255, 255}}; return true;
    case 'F': *pStyle = {{252, 253, 255}, {224, 236, 250}, {90, 140, 210}, {255, 255, 255}}; return true;
    case 'x': *pStyle = {{236, 238, 242}, {226, 230, 236}, {190, 196, 204}, {244, 246, 248}}; return true;
    default: return false;
    }
}

// The colour a glyph takes in a state.
Rgb GlyphColour(char state)
{
    // Any other letter, including 'N' and 'n', gets the default colour.
    switch (state)
    {
    case 'h': return {40, 70, 140};
    case 'p': return {20, 40, 100};
    case 'x': return {150, 156, 166};
    case 'i': return {110, 120, 140};
    default: return {52, 72, 112};
    }
}

// A rounded frame: the corner pixels stay transparent; an inner light line
// under the border.
void DrawButton(Picture& p, int x, int y, int cx, int cy, char state, bool bRoundLeft = true,
                bool bRoundRight = true)
{
    Style s;
    // An unknown state, such as the 'n' parts of several table entries, leaves the rectangle
    // untouched and so transparent.
    if (!StyleOf(state, &s))
        return;
    p.Gradient(x, y, cx, cy, s.top, s.bottom);
    // The inner line is drawn only when the part is larger than 4 pixels both ways; on smaller
    // parts it would cover the border or the whole face.
    if (cx > 4 && cy > 4)
        p.Frame(x + 1, y + 1, cx - 2, cy - 2, s.inner);
    // The border goes on after the inner line so it wins where the two meet. The corner pixels are
    // reset afterwards, which is what rounds the frame.
    p.Frame(x, y, cx, cy, s.border);
    if (bRoundLeft)
    {
        p.Set(x, y, kMagenta);
        p.Set(x, y + cy - 1, kMagenta);
    }
    if (bRoundRight)
    {
        p.Set(x + cx - 1, y, kMagenta);
        p.Set(x + cx - 1, y + cy - 1, kMagenta);
    }
}

// A square variant of DrawButton: gradient and border only, with no inner line and no transparent
// corners.
void DrawPanel(Picture& p, int x, int y, int cx, int cy, char state)
{
    Style s;
    if (!StyleOf(state, &s))
        return;
    p.Gradient(x, y, cx, cy, s.top, s.bottom);
    p.Frame(x, y, cx, cy, s.border);
}

// ---------------------------------------------------------------- pixel maps

struct MapSpec
{
    // ReadMaps requires every map in the pixel-map file to have exactly this size, and DrawMap
    // then takes the size from the rows themselves.
    const char* name;
    int cx, cy;
};

// The maps the pictures use, with their sizes.
const MapSpec kMaps[] = {
    {"CHECK", 7, 7},       {"BULLET", 5, 5},      {"RADIO", 13, 13},    {"DROPDOWN", 5, 4},
    {"POPUP", 4, 7},       {"SCROLLARROW", 4, 7}, {"ARROW", 9, 9},      {"GRIPPER", 8, 8},
    {"STATUSGRIP", 12, 12}, {"CUSTOMIZE", 5, 6},  {"MORE", 7, 5},
};

// Holds one string per row, all of equal length. The letters '.', '#', '+', 'o' and '-' are the
// only ones ReadMaps accepts.
typedef std::vector<std::string> PixelMap;

bool Fail(const std::string& message)
{
    // Returns false so that bool functions can write return Fail(...). In main the result is
    // ignored and only the message matters.
    std::fprintf(stderr, "skingen: %s\n", message.c_str());
    return false;
}

// Reads the maps (';' starts a comment line) and checks each against kMaps: known name, declared size
// equal to the table's, rows of that size, known letters, each map once,
// none missing.
bool ReadMaps(const char* path, std::map<std::string, PixelMap>* pMaps)
{
    // The file is a series of "map NAME WxH" header lines, each followed by exactly H rows of W
    // letters.
    std::ifstream in(path);
    if (!in)
        return Fail(std::string("cannot read ") + path);
    std::string line;
    std::string current;
    int nRows = 0;
    const MapSpec* pSpec = nullptr;
    int nLine = 0;
    while (std::getline(in, line))
    {
        ++nLine;
        // A trailing CR is dropped so files with CRLF line ends still give rows of the declared
        // width.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty() || line[0] == ';')
        {
            // A blank line is allowed only after a map is complete. A blank line right after a
            // header, or inside a map, fails. Comment lines never trigger this check.
            if (pSpec && nRows != pSpec->cy && line.empty())
                return Fail("pixel map " + current + ": " + std::to_string(nRows) + " rows, the table says " +
                            std::to_string(pSpec->cy));
            continue;
        }
        if (line.compare(0, 4, "map ") == 0)
        {
            // The previous map must have all its rows before a new header may start.
            if (pSpec && nRows != pSpec->cy)
                return Fail("pixel map " + current + ": " + std::to_string(nRows) + " rows, the table says " +
                            std::to_string(pSpec->cy));
            std::istringstream words(line.substr(4));
            std::string size;
            // A header with no size leaves size empty, so the sscanf below fails and the header is
            // reported as a bad size.
            words >> current >> size;
            pSpec = nullptr;
            // The names in kMaps are distinct, so at most one entry matches.
            for (const MapSpec& spec : kMaps)
                if (current == spec.name)
                    pSpec = &spec;
            if (!pSpec)
                return Fail("pixel map " + current + ": not in the table");
            // The map entry is created as soon as its header is accepted, so a second header of
            // the same name is caught here even if the first map had no rows yet.
            if (pMaps->count(current))
                return Fail("pixel map " + current + ": given twice");
            int cx = 0, cy = 0;
            // The size must read as two integers separated by 'x', such as "7x7", and must equal
            // the table's size.
            if (std::sscanf(size.c_str(), "%dx%d", &cx, &cy) != 2 || cx != pSpec->cx || cy != pSpec->cy)
                return Fail("pixel map " + current + ": size " + size + ", the table says " +
                            std::to_string(pSpec->cx) + "x" + std::to_string(pSpec->cy));
            (*pMaps)[current];
            // Rows are counted from zero again for the map just started.
            nRows = 0;
            continue;
        }
        // A row before any header has no size to check against.
        if (!pSpec)
            return Fail(std::string(path) + ":" + std::to_string(nLine) + ": a row outside a map");
        // Each row must be exactly cx letters wide, and no row beyond the cy-th is accepted.
        if (static_cast<int>(line.size()) != pSpec->cx || nRows >= pSpec->cy)
            return Fail("pixel map " + current + ": row " + std::to_string(nRows + 1) + " disagrees with the size " +
                        std::to_string(pSpec->cx) + "x" + std::to_string(pSpec->cy));
        // '.' is accepted but DrawMap leaves it undrawn.
        if (line.find_first_not_of(".#+o-") != std::string::npos)
            return Fail("pixel map " + current + ": unknown letter in row " + std::to_string(nRows + 1));
        (*pMaps)[current].push_back(line);
        ++nRows;
    }
    // The last map in the file is checked at end of file, because no later header or blank line
    // checks it.
    if (pSpec && nRows != pSpec->cy)
        return Fail("pixel map " + current + ": " + std::to_string(nRows) + " rows, the table says " +
                    std::to_string(pSpec->cy));
    // Together with the checks above, success means every name in kMaps is present at its table
    // size. This is what makes maps.at and map[0] in Paint valid for those names.
    for (const MapSpec& spec : kMaps)
        if (!pMaps->count(spec.name))
            return Fail(std::string("pixel map ") + spec.name + ": missing");
    // Any map named in the table but not in kMaps would still make maps.at throw std::out_of_range
    // in Paint.
    return true;
}

// Paints a map at (x, y); '#' takes the colour, '+' a lighter one, 'o' the
// outline and '-' the face colours. nTurn quarter turns clockwise, bMirror
// flips left and right first.
void DrawMap(Picture& p, const PixelMap& map, int x, int y, Rgb colour, int nTurn = 0, bool bMirror = false,
             Rgb outline = {90, 110, 140}, Rgb face = {255, 255, 255})
{
    // An empty map draws nothing, since cx is taken from row 0 only when a row exists.
    const int cy = static_cast<int>(map.size());
    const int cx = cy ? static_cast<int>(map[0].size()) : 0;
    for (int j = 0; j < cy; ++j)
        for (int i = 0; i < cx; ++i)
        {
            // Mirroring reads the source columns right to left, before any turn is applied.
            const char ch = map[j][bMirror ? cx - 1 - i : i];
            Rgb c;
            // '+' lies two thirds of the way from the colour to white. Example: the default glyph
            // colour {52,72,112} becomes {187,194,207}.
            if (ch == '#')
                c = colour;
            else if (ch == '+')
                c = Mix(colour, {255, 255, 255}, 2, 3);
            else if (ch == 'o')
                c = outline;
            else if (ch == '-')
                c = face;
            else
                continue;
            // A quarter turn clockwise takes (u, v) of a w x h map to
            // (h - 1 - v, u) of an h x w one.
            int u = i, v = j, w = cx, h = cy;
            // u, v, w and h are reset for every pixel, and each turn swaps w and h. An odd number
            // of turns therefore lays the map out h wide and w tall from (x, y). Example: a 5x4
            // map turned twice sends (0,0) first to (3,0) and then to (4,3), so a half turn flips
            // both axes.
            for (int t = 0; t < nTurn; ++t)
            {
                const int nu = h - 1 - v, nv = u;
                u = nu, v = nv;
                std::swap(w, h);
            }
            // Set clips pixels that fall outside the canvas.
            p.Set(x + u, y + v, c);
        }
}

// --------------------------------------------------------------- the pictures

Rgb ContextTint(const std::string& colour)
{
    // Built once on first use. Any unknown name, including the empty one given by
    // SKIN_CONTEXT(""), gets the neutral grey.
    static const std::map<std::string, Rgb> kTints = {
        {"BLUE", {120, 170, 235}},  {"YELLOW", {250, 214, 80}},  {"GREEN", {140, 200, 100}},
        {"RED", {232, 120, 120}},   {"PURPLE", {180, 140, 220}}, {"CYAN", {110, 200, 220}},
        {"ORANGE", {248, 168, 90}},
    };
    auto it = kTints.find(colour);
    return it == kTints.end() ? Rgb{170, 178, 190} : it->second;
}

// Draws the part k of image, already sized.
void Paint(Picture& p, const skin::Image& image, int k, const std::map<std::string, PixelMap>& maps)
{
    // The name and arguments are copied into std::string so the comparisons below can use == and
    // compare.
    const std::string name = image.name;
    const std::string arg = image.arg;
    const std::string arg2 = image.arg2;
    // x is always 0 because parts are stacked vertically.
    const int x = 0, y = k * image.cy, cx = image.cx, cy = image.cy;
    // Part k takes the k-th letter of arg. A part beyond the letters gets 'n', which StyleOf
    // rejects, so such parts stay transparent.
    const char state = k < static_cast<int>(arg.size()) ? arg[k] : 'n';
    const Rgb groupBack = {215, 230, 249};

    // The switch runs first. For example, FRAMECAPTIONBUTTON is a kButton and returns here before
    // the FRAMECAPTION prefix test below, which would otherwise catch it.
    switch (image.kind)
    {
    case skin::kButton:
        DrawButton(p, x, y, cx, cy, state);
        // The arrow is drawn after the frame so it lies on top, coloured by the same state letter.
        if (name == "RIBBONOPTIONBUTTON")
        {
            // A small corner arrow pointing down-right.
            const Rgb g = GlyphColour(state);
            // The first Fill sets (5,9), (6,9), (7,8) and (8,8); the second sets column 8 from row
            // 6 to row 9. Both stay inside the 15x14 part.
            for (int i = 0; i < 4; ++i)
                p.Fill(x + 5 + i, y + 9 - i / 2, 1, 1, g), p.Fill(x + 8, y + 6 + i, 1, 1, g);
        }
        return;
    case skin::kPanel:
        DrawPanel(p, x, y, cx, cy, state);
        return;
    case skin::kGlyph:
    {
        // maps.at throws if arg names no map that was read.
        const PixelMap& map = maps.at(arg);
        // The glyph's state letter comes from arg2, one per part, and defaults to 'N'.
        const char glyphState = k < static_cast<int>(arg2.size()) ? arg2[k] : 'N';
        // The glyph is centred with integer halves. In every kGlyph row of the table the part and
        // map sizes agree, so the offset is 0.
        DrawMap(p, map, x + (cx - static_cast<int>(map[0].size())) / 2, y + (cy - static_cast<int>(map.size())) / 2,
                GlyphColour(glyphState));
        return;
    }
    case skin::kContext:
    {
        // arg carries the colour name; arg2 picks which piece of the context group is drawn.
        const Rgb tint = ContextTint(arg);
        if (arg2 == "tab")
        {
            // 0 idle, 1 hot, 2 pressed, 3 selected, 4 selected and hot.
            const Rgb top = Mix(tint, {255, 255, 255}, k == 3 || k == 4 ? 4 : 2, 5);
            // Hot parts 1 and 4 lighten the top halfway again toward white; for other parts the
            // Mix with num 0 returns top unchanged.
            p.Gradient(x, y, cx, cy, Mix(top, {255, 255, 255}, k == 1 || k == 4 ? 1 : 0, 2), Mix(tint, groupBack, 1, 2));
            // The frame is one row taller than the part, so its bottom edge falls on the next
            // part's first row. That part is painted later and covers it, and past the last part
            // Set clips it, so every tab is open at the bottom.
            p.Frame(x, y, cx, cy + 1, Mix(tint, {0, 0, 0}, 1, 4));
            // Only the top corners are cut, leaving the open bottom square.
            p.Set(x, y, kMagenta);
            p.Set(x + cx - 1, y, kMagenta);
        }
        else if (arg2 == "client")
        {
            p.Gradient(x, y, cx, cy, Mix(tint, {255, 255, 255}, 4, 5), Mix(tint, groupBack, 3, 4));
            p.Frame(x, y, cx, cy, Mix(tint, {0, 0, 0}, 1, 4));
        }
        else if (arg2 == "button")
        {
            // The three parts map to idle, hot and open, matching the table's three parts for this
            // piece.
            DrawButton(p, x, y, cx, cy, k == 0 ? 'N' : (k == 1 ? 'h' : 'o'));
            // A three-row tint band sits just inside the button's inner line.
            p.Fill(x + 2, y + 2, cx - 4, 3, Mix(tint, {255, 255, 255}, 1, 3));
        }
        else
        {
            // The "header" piece, and any other arg2, takes this half-white gradient.
            p.Gradient(x, y, cx, cy, Mix(tint, {255, 255, 255}, 1, 2), tint);
            p.Frame(x, y, cx, cy, Mix(tint, {0, 0, 0}, 1, 3));
        }
        return;
    }
    case skin::kCustom:
        // Only kCustom images reach the name tests below. A kCustom name that matches none of them
        // leaves its picture transparent.
        break;
    }

    // The prefix covers TOPLEFT, TOPCENTER and TOPRIGHT. Part 0 is the active caption band and
    // part 1 the inactive one; the same dark edge colours appear as BorderActive0 and
    // BorderInactive0 in kKeys.
    if (name.compare(0, 8, "FRAMETOP") == 0)
    {
        // Active (part 0) and inactive (part 1) caption bands.
        const Rgb top = k == 0 ? Rgb{227, 239, 255} : Rgb{235, 239, 245};
        const Rgb bottom = k == 0 ? Rgb{194, 217, 247} : Rgb{215, 221, 230};
        p.Gradient(x, y, cx, cy, top, bottom);
        p.Fill(x, y, cx, 1, k == 0 ? Rgb{59, 90, 130} : Rgb{120, 130, 145});
        p.Fill(x, y + 1, cx, 1, {255, 255, 255});
        if (name == "FRAMETOPLEFT")
        {
            p.Fill(x, y, 1, cy, k == 0 ? Rgb{59, 90, 130} : Rgb{120, 130, 145});
            // Three transparent pixels at the outer top corner give it a small rounding.
            p.Set(x, y, kMagenta), p.Set(x + 1, y, kMagenta), p.Set(x, y + 1, kMagenta);
        }
        if (name == "FRAMETOPRIGHT")
        {
            p.Fill(x + cx - 1, y, 1, cy, k == 0 ? Rgb{59, 90, 130} : Rgb{120, 130, 145});
            p.Set(x + cx - 1, y, kMagenta), p.Set(x + cx - 2, y, kMagenta), p.Set(x + cx - 1, y + 1, kMagenta);
        }
        return;
    }
    if (name.compare(0, 11, "FRAMEBOTTOM") == 0)
    {
        // The corner fills with the band colour, then draws a dark outer side edge and a dark
        // bottom line.
        p.Fill(x, y, cx, cy, k == 0 ? Rgb{180, 204, 236} : Rgb{214, 220, 228});
        const bool bLeft = name == "FRAMEBOTTOMLEFT";
        p.Fill(bLeft ? x : x + cx - 1, y, 1, cy, k == 0 ? Rgb{59, 90, 130} : Rgb{120, 130, 145});
        p.Fill(x, y + cy - 1, cx, 1, k == 0 ? Rgb{59, 90, 130} : Rgb{120, 130, 145});
        return;
    }
    if (name.compare(0, 12, "FRAMECAPTION") == 0)
    {
        // States: normal, hot, pressed, inactive, disabled.
        static const char kStates[] = {'N', 'h', 'p', 'i', 'x'};
        const Rgb c = GlyphColour(kStates[k]);
        // The glyph's size grows with the part: 7 pixels for 13, 9 for 17, 11 for 23. With 13 and
        // 7 the glyph starts at (3, 3).
        const int n = cx <= 13 ? 7 : (cx <= 17 ? 9 : 11);
        const int gx = x + (cx - n) / 2, gy = y + (cy - n) / 2;
        // CLOSE draws two crossing diagonals, each 2 pixels wide.
        if (name.find("CLOSE") != std::string::npos)
            for (int i = 0; i < n; ++i)
            {
                p.Fill(gx + i, gy + i, 2, 1, c);
                p.Fill(gx + n - 2 - i, gy + i, 2, 1, c);
            }
        else if (name.find("MINIMIZE") != std::string::npos)
            p.Fill(gx + 1, gy + n - 3, n - 2, 2, c);
        else if (name.find("MAXIMIZE") != std::string::npos)
        {
            p.Frame(gx, gy, n, n, c);
            p.Fill(gx, gy + 1, n, 1, c);
        }
        else
        {
            // RESTORE, the remaining case, draws two windows of side n - 3, the back one up and to
            // the right. The front window's area is cleared to magenta first so the back window's
            // lines do not show through it.
            const int m = n - 3;
            p.Frame(gx + 3, gy, m, m, c);
            p.Fill(gx + 3, gy + 1, m, 1, c);
            p.Fill(gx, gy + 3, m, m, kMagenta);
            p.Frame(gx, gy + 3, m, m, c);
            p.Fill(gx, gy + 4, m, 1, c);
        }
        return;
    }
    // The prefix matches both the 40 and the 52 pixel orbs. The table gives each 3 parts, matching
    // kTops and kBottoms.
    if (name.compare(0, 17, "FRAMESYSTEMBUTTON") == 0)
    {
        // An orb: normal, hot, open.
        static const Rgb kTops[] = {{150, 190, 240}, {255, 230, 160}, {250, 190, 110}};
        static const Rgb kBottoms[] = {{40, 90, 170}, {230, 150, 40}, {200, 110, 30}};
        // With cx 40, r is 19.5 around the centre (19.5, 19.5); pixels farther than r stay
        // transparent.
        const double r = cx / 2.0 - 0.5;
        for (int j = 0; j < cy; ++j)
            for (int i = 0; i < cx; ++i)
            {
                const double dx = i - (cx - 1) / 2.0, dy = j - (cy - 1) / 2.0;
                const double d2 = dx * dx + dy * dy;
                if (d2 > r * r)
                    continue;
                Rgb c = Mix(kTops[k], kBottoms[k], j, cy - 1);
                // A ring about 1.2 pixels wide at the edge is darkened halfway, and the inner
                // upper half is lightened a third toward white.
                if (d2 > (r - 1.2) * (r - 1.2))
                    c = Mix(c, {30, 50, 90}, 1, 2);
                else if (j < cy / 2)
                    c = Mix(c, {255, 255, 255}, 1, 3);
                p.Set(x + i, y + j, c);
            }
        return;
    }
    if (name == "WORKSPACETOPLEFT")
    {
        p.Gradient(x, y, cx, cy, {196, 218, 246}, {172, 199, 235});
        return;
    }
    // Only the kCustom LIGHT, DEVIDER and DARK pieces get here; STATUSBARGRIPPER is a kGlyph and
    // returned above. The top line uses the same colour as the StatusBarShadow key.
    if (name.compare(0, 9, "STATUSBAR") == 0)
    {
        const bool bDark = name == "STATUSBARDARK";
        p.Gradient(x, y, cx, cy, bDark ? Rgb{201, 218, 240} : Rgb{222, 234, 250},
                   bDark ? Rgb{170, 195, 230} : Rgb{193, 213, 241});
        p.Fill(x, y, cx, 1, {86, 125, 176});
        if (name == "STATUSBARDEVIDER")
        {
            // The divider is a dark and a light one-pixel column under the top line.
            p.Fill(x + 1, y + 1, 1, cy - 1, {140, 170, 210});
            p.Fill(x + 2, y + 1, 1, cy - 1, {250, 252, 255});
        }
        return;
    }
    // This branch catches UP, DOWN and POPUP; the SCROLL images, whether kPanel, kButton or the
    // arrow glyph sheet, are excluded here.
    if (name.compare(0, 14, "CONTROLGALLERY") == 0 && name.find("SCROLL") == std::string::npos)
    {
        // Normal, hot, pressed, hot while open, disabled; an arrow glyph.
        static const char kStates[] = {'N', 'h', 'p', 'o', 'x'};
        DrawPanel(p, x, y, cx, cy, kStates[k]);
        const PixelMap& arrow = maps.at("DROPDOWN");
        const Rgb c = GlyphColour(k == 4 ? 'x' : 'N');
        if (name == "CONTROLGALLERYUP")
            DrawMap(p, arrow, x + 5, y + 8, c, 2);
        else if (name == "CONTROLGALLERYDOWN")
            DrawMap(p, arrow, x + 5, y + 8, c);
        else
        {
            // POPUP adds a bar above the same arrow.
            p.Fill(x + 5, y + 6, 5, 1, c);
            DrawMap(p, arrow, x + 5, y + 8, c);
        }
        return;
    }
    if (name == "CONTROLGALLERYSCROLLARROWGLYPHS")
    {
        // Four directions (up, down, left, right), each normal, on a
        // background, hot and disabled.
        static const int kTurns[] = {0, 2, 3, 1};
        static const char kStates[] = {'N', 'h', 'p', 'x'};
        // k / 4 picks the direction's number of quarter turns and k % 4 picks the state letter.
        // Example: k 9 gives 3 turns and 'h'.
        DrawMap(p, maps.at("ARROW"), x, y, GlyphColour(kStates[k % 4]), kTurns[k / 4]);
        return;
    }
    if (name == "RIBBONSYSTEMMENU")
    {
        // Borders of the menu (6, 18, 6, 29) in the ribbon face; a white
        // item area.
        p.Gradient(x, y, cx, cy, {226, 236, 250}, {190, 210, 238});
        p.Frame(x, y, cx, cy, {120, 150, 190});
        // The white item area is inset by the same margins the table gives this image. For 40x60
        // that is 28x13 pixels at (6,18).
        p.Fill(x + 6, y + 18, cx - 12, cy - 18 - 29, {255, 255, 255});
        // The item area's frame sits one pixel outside it.
        p.Frame(x + 5, y + 17, cx - 10, cy - 17 - 28, {160, 185, 220});
        return;
    }
    // The 21-character prefix matches both AREA and AREADWM.
    if (name.compare(0, 21, "RIBBONQUICKACCESSAREA") == 0)
    {
        const bool bDwm = name == "RIBBONQUICKACCESSAREADWM";
        p.Gradient(x + 1, y, cx - 2, cy, bDwm ? Rgb{235, 240, 248} : Rgb{214, 230, 250},
                   bDwm ? Rgb{210, 222, 238} : Rgb{186, 208, 240});
        p.Frame(x, y, cx, cy, {140, 168, 206});
        // All four corners are cut.
        p.Set(x, y, kMagenta), p.Set(x, y + cy - 1, kMagenta);
        p.Set(x + cx - 1, y, kMagenta), p.Set(x + cx - 1, y + cy - 1, kMagenta);
        return;
    }
    if (name == "RIBBONQUICKACCESSBUTTON" || name == "RIBBONQUICKACCESSMORE")
    {
        // Normal (glyph only), hot, open, disabled.
        static const char kStates[] = {'n', 'h', 'o', 'n'};
        DrawButton(p, x, y, cx, cy, kStates[k]);
        const PixelMap& glyph = maps.at(arg);
        const int gx = static_cast<int>(glyph[0].size()), gy = static_cast<int>(glyph.size());
        // The glyph is centred. Example: CUSTOMIZE, 5x6 in a 13x22 part, lands at (4, 8). Part 3
        // uses the disabled glyph colour.
        DrawMap(p, glyph, x + (cx - gx) / 2, y + (cy - gy) / 2, GlyphColour(k == 3 ? 'x' : 'N'));
        return;
    }
    if (name == "RIBBONGROUPS")
    {
        p.Gradient(x, y, cx, cy, {232, 241, 252}, {205, 222, 244});
        p.Frame(x, y, cx, cy, {141, 178, 227});
        return;
    }
    if (name == "RIBBONGROUPCLIENT" || name == "CONTEXTTABGROUPCLIENT")
    {
        // Part 1 uses the lighter face and part 0 the darker one.
        const Rgb top = k ? Rgb{248, 251, 255} : Rgb{222, 234, 249};
        const Rgb bottom = k ? Rgb{226, 237, 251} : Rgb{208, 224, 246};
        p.Gradient(x, y, cx, cy, top, bottom);
        p.Frame(x, y, cx, cy, {170, 195, 228});
        // A client cuts its top corners and a caption cuts its bottom ones, so the two stacked
        // together make a rounded group.
        p.Set(x, y, kMagenta), p.Set(x + cx - 1, y, kMagenta);
        return;
    }
    if (name == "RIBBONGROUPCAPTION" || name == "CONTEXTTABGROUPCAPTION")
    {
        p.Gradient(x, y, cx, cy, k ? Rgb{210, 228, 250} : Rgb{194, 216, 241}, k ? Rgb{196, 217, 244} : Rgb{182, 206, 238});
        p.Frame(x, y, cx, cy, {170, 195, 228});
        p.Set(x, y + cy - 1, kMagenta), p.Set(x + cx - 1, y + cy - 1, kMagenta);
        return;
    }
    if (name == "RIBBONTAB")
    {
        // Open at the bottom: the selected tab joins the groups below.
        Style s;
        // Part 0's state is 'n', so it stays transparent.
        if (!StyleOf(state, &s))
            return;
        // Only hot and pressed tabs fade to their style's bottom colour; the others fade to a
        // fixed pale blue.
        p.Gradient(x, y, cx, cy, s.top, state == 'h' || state == 'p' ? s.bottom : Rgb{224, 236, 250});
        // No bottom edge is drawn, which leaves the tab open at the bottom.
        p.Fill(x, y, cx, 1, s.border);
        p.Fill(x, y, 1, cy, s.border);
        p.Fill(x + cx - 1, y, 1, cy, s.border);
        p.Set(x, y, kMagenta), p.Set(x + cx - 1, y, kMagenta);
        return;
    }
    if (name == "RIBBONTABSEPARATOR" || name == "CONTEXTTABSEPARATOR")
    {
        // The separators differ only in their bottom colour.
        p.Gradient(x, y, cx, cy, {200, 216, 236}, name == "RIBBONTABSEPARATOR" ? Rgb{140, 170, 210} : Rgb{230, 150, 60});
        return;
    }
    if (name == "RIBBONGROUPSSCROLLRIGHTGLYPH")
    {
        // The right scroll glyph is the left one's map mirrored. arg2 has one letter for each of
        // its 3 parts.
        DrawMap(p, maps.at(arg), x, y, GlyphColour(arg2[k]), 0, true);
        return;
    }
    if (name == "POPUPBARFRAME" || name == "MOREPOPUPBARFRAME")
    {
        // The gripper strip and the border use the same colours as the
        // MenuPopupExpandedGripperLight and MenuPopupBorder keys.
        p.Fill(x, y, cx, cy, name == "POPUPBARFRAME" ? Rgb{250, 250, 250} : Rgb{238, 243, 250});
        p.Fill(x + 1, y + 1, 3, cy - 2, {233, 238, 238});
        p.Frame(x, y, cx, cy, {134, 134, 134});
        return;
    }
    if (name.compare(0, 21, "TOOLBARBUTTONSSPECIAL") == 0)
    {
        // arg2 marks which ends of the piece are outer ends: L, R, both, or neither for centre
        // pieces.
        const bool bLeft = arg2.find('L') != std::string::npos, bRight = arg2.find('R') != std::string::npos;
        Style s;
        if (!StyleOf(state, &s))
            return;
        p.Gradient(x, y, cx, cy, s.top, s.bottom);
        p.Fill(x, y, cx, 1, s.border);
        p.Fill(x, y + cy - 1, cx, 1, s.border);
        // A left piece gets its border on the left. Any other piece gets a softened line, halfway
        // between border and top, at its right edge instead.
        p.Fill(bLeft ? x : x + cx - 1, y, 1, cy, bLeft ? s.border : Mix(s.border, s.top, 1, 2));
        // A right piece then overwrites that softened line with a full border.
        if (bRight)
            p.Fill(x + cx - 1, y, 1, cy, s.border);
        // Only outer ends are rounded.
        if (bLeft)
            p.Set(x, y, kMagenta), p.Set(x, y + cy - 1, kMagenta);
        if (bRight)
            p.Set(x + cx - 1, y, kMagenta), p.Set(x + cx - 1, y + cy - 1, kMagenta);
        return;
    }
    if (name == "TOOLBARBUTTONCHECKBOX" || name == "TOOLBARBUTTONRADIOBUTTON")
    {
        // Base parts: normal, hot, pressed, disabled; then checked, then
        // (check boxes) indeterminate.
        static const char kStates[] = {'N', 'h', 'p', 'x'};
        Style s;
        // All four letters in kStates are known to StyleOf, so s is always filled even though the
        // result is ignored.
        StyleOf(kStates[k % 4], &s);
        // Disabled parts (k % 4 equal to 3) get a grey mark.
        const Rgb mark = k % 4 == 3 ? GlyphColour('x') : Rgb{30, 60, 120};
        if (name == "TOOLBARBUTTONRADIOBUTTON")
        {
            // The radio map's 'o' and '-' take the state's border and the midpoint of its
            // gradient, so the RADIO map supplies the whole circle.
            DrawMap(p, maps.at("RADIO"), x, y, mark, 0, false, s.border, Mix(s.top, s.bottom, 1, 2));
            if (k >= 4)
                DrawMap(p, maps.at("BULLET"), x + 4, y + 4, mark);
            return;
        }
        p.Gradient(x + 1, y + 1, cx - 2, cy - 2, s.top, s.bottom);
        p.Frame(x, y, cx, cy, s.border);
        // Check boxes have 12 parts: 0 to 3 plain, 4 to 7 checked, 8 to 11 indeterminate.
        // Indeterminate fills a 5x5 square inset 4; checked draws the 7x7 CHECK map centred at
        // offset 3.
        if (k >= 8)
            p.Fill(x + 4, y + 4, cx - 8, cy - 8, mark);
        else if (k >= 4)
            DrawMap(p, maps.at("CHECK"), x + 3, y + 3, mark);
        return;
    }
}

// ------------------------------------------------------------------ colours

struct Key
{
    // IniText starts a new section header whenever this name changes. The keys of one section must
    // therefore stay adjacent in kKeys, or the section is written twice.
    const char* section;
    const char* key;
    // Written as three decimal numbers, for example "StatusBarText = 21 66 139".
    Rgb value;
};

// Every key the image-skin theme, its gallery painter and the ribbon theme
// read, with the look's values.
const Key kKeys[] = {
    {"StatusBar", "StatusBarText", {21, 66, 139}},
    {"StatusBar", "StatusBarShadow", {86, 125, 176}},
    {"StatusBar", "StatusBarFaceTopLight", {222, 234, 250}},
    {"StatusBar", "StatusBarFaceTopDark", {208, 224, 246}},
    {"StatusBar", "StatusBarFaceBottomLight", {193, 213, 241}},
    {"StatusBar", "StatusBarFaceBottomDark", {183, 205, 238}},
    {"Toolbar", "DockBarFace", {191, 219, 255}},
    {"Toolbar", "ToolbarFaceLight", {227, 239, 255}},
    {"Toolbar", "ToolbarFaceDark", {173, 209, 255}},
    {"Toolbar", "ToolbarFaceShadow", {86, 125, 176}},
    {"Toolbar", "ControlToolbarExpandLight", {227, 239, 255}},
    {"Toolbar", "ControlToolbarExpandDark", {152, 182, 226}},
    {"Toolbar", "ControlHighlightPopupedLight", {252, 214, 158}},
    {"Toolbar", "ControlHighlightPopupedDark", {250, 178, 92}},
    {"Toolbar", "MenuPopupExpandedGripperLight", {233, 238, 238}},
    {"Toolbar", "MenuPopupExpandedGripperDark", {215, 222, 230}},
    {"Toolbar", "MenuPopupTearOffGripper", {160, 180, 210}},
    {"Toolbar", "ControlDisabledIconLight", {240, 240, 240}},
    {"Toolbar", "ControlDisabledIconDark", {170, 170, 170}},
    {"Toolbar", "MenuBarText", {21, 66, 139}},
    {"Toolbar", "MenuPopupBorder", {134, 134, 134}},
    {"Toolbar", "ToolbarGripper", {120, 150, 190}},
    {"Toolbar", "FloatingBarGripper", {120, 150, 190}},
    {"Toolbar", "FloatingBarGripperText", {255, 255, 255}},
    {"Toolbar", "FloatingBarBorder", {101, 147, 207}},
    {"Toolbar", "ToolbarFace", {191, 219, 255}},
    {"Toolbar", "ToolbarSeparator", {154, 198, 255}},
    {"Toolbar", "ControlDisabledIcon", {141, 141, 141}},
    {"Toolbar", "ControlLabel", {221, 231, 238}},
    {"Toolbar", "ControlEditBorder", {171, 193, 222}},
    {"Toolbar", "ControlGallerySelected", {255, 255, 255}},
    {"Toolbar", "ControlGalleryNormal", {236, 242, 250}},
    {"Toolbar", "ControlGalleryBorder", {171, 193, 222}},
    {"Window", "WindowFrame", {101, 147, 207}},
    {"Window", "ButtonFace", {191, 219, 255}},
    {"Window", "HighlightSelected", {255, 231, 162}},
    {"Window", "HighlightSelectedBorder", {219, 206, 153}},
    {"Window", "HighlightPressed", {251, 140, 60}},
    {"Window", "HighlightPressedBorder", {194, 138, 72}},
    {"Window", "HighlightChecked", {255, 171, 63}},
    {"Window", "HighlightCheckedBorder", {194, 138, 72}},
    {"Window", "HighlightSelectedLight", {255, 248, 214}},
    {"Window", "HighlightSelectedDark", {255, 216, 128}},
    {"Window", "HighlightCheckedLight", {255, 232, 180}},
    {"Window", "HighlightCheckedDark", {252, 196, 112}},
    {"Window", "HighlightPressedLight", {248, 196, 136}},
    {"Window", "HighlightPressedDark", {250, 160, 80}},
    {"Window", "BorderActive0", {59, 90, 130}},
    {"Window", "BorderActive1", {192, 211, 235}},
    {"Window", "BorderActive2", {175, 200, 232}},
    {"Window", "BorderActive3", {191, 219, 255}},
    {"Window", "BorderInactive0", {120, 130, 145}},
    {"Window", "BorderInactive1", {222, 228, 236}},
    {"Window", "BorderInactive2", {210, 218, 228}},
    {"Window", "BorderInactive3", {215, 224, 238}},
    {"Window", "CaptionTextActive", {62, 106, 170}},
    {"Window", "CaptionTextInActive", {106, 126, 150}},
    {"Window", "CaptionTextActiveTitle", {105, 112, 121}},
    {"Window", "TooltipLight", {255, 255, 255}},
    {"Window", "TooltipDark", {201, 217, 239}},
    {"Window", "TooltipBorder", {118, 118, 118}},
    {"Workspace", "AppWorkspace", {144, 153, 174}},
    {"Workspace", "WorkspaceClientTop", {172, 199, 235}},
    {"Workspace", "WorkspaceClientMiddle", {163, 194, 234}},
    {"Workspace", "WorkspaceClientBottom", {139, 171, 219}},
    {"Ribbon", "RibbonFace", {191, 219, 255}},
    {"Ribbon", "TabNormalText", {21, 66, 139}},
    {"Ribbon", "TabSelectedText", {21, 66, 139}},
    {"Ribbon", "GroupCaptionText", {62, 106, 170}},
    {"Ribbon", "GroupClientText", {21, 66, 139}},
    {"Ribbon", "RibbonText", {21, 66, 139}},
    {"Ribbon", "ControlEditNormal", {234, 242, 251}},
    {"Ribbon", "MinimizedFrameEdgeHighLight", {255, 255, 255}},
    {"Ribbon", "MinimizedFrameEdgeShadow", {101, 147, 207}},
    {"Ribbon", "MenuPopupText", {0, 0, 0}},
    {"Ribbon", "ControlHighlightText", {0, 0, 0}},
    {"Ribbon", "RecentFileListBackground", {233, 234, 238}},
    {"Ribbon", "RecentFileListEdgeShadow", {197, 197, 197}},
    {"Ribbon", "RecentFileListEdgeHighLight", {245, 245, 245}},
};

// The test look's own values for keys the look sets to the base theme's
// black or to one shared colour, so that a test can tell a key read from
// one left out, or from the key beside it.
const Key kTestValues[] = {
    {"Ribbon", "MenuPopupText", {40, 41, 42}},
    {"Ribbon", "ControlHighlightText", {50, 51, 52}},
    {"Ribbon", "TabNormalText", {60, 61, 62}},
    {"Ribbon", "TabSelectedText", {70, 71, 72}},
};

// The INI text, one "\r\n" after every line.
std::string IniText(bool bPartial, bool bTest)
{
    std::string text = "; The ribbon skin's colours (generated)\r\n";
    std::string section;
    for (const Key& key : kKeys)
    {
        // The partial INI drops the whole Ribbon section.
        if (bPartial && std::strcmp(key.section, "Ribbon") == 0)
            continue;
        // A blank line and the bracketed name precede each section.
        if (section != key.section)
        {
            section = key.section;
            text += "\r\n[" + section + "]\r\n";
        }
        Rgb value = key.value;
        // In test mode a key listed in kTestValues takes its test colour instead; matching needs
        // both section and key.
        for (const Key& test : kTestValues)
            if (bTest && std::strcmp(test.section, key.section) == 0 && std::strcmp(test.key, key.key) == 0)
                value = test.value;
        char line[160];
        std::snprintf(line, sizeof(line), "%s = %d %d %d\r\n", key.key, value.r, value.g, value.b);
        text += line;
    }
    // Each missing name maps to MISSINGIMAGE, for which skin.rc declares no resource.
    if (bPartial)
    {
        text += "\r\n[Images]\r\n";
        for (const char* name : skin::kPartialMissing)
            text += std::string(name) + " = MISSINGIMAGE\r\n";
    }
    return text;
}

// ------------------------------------------------------------------ writing

struct Output
{
    // This is the bare file name; WriteAll joins it to the output folder.
    std::string name;      // file name in the folder
    // These are the raw bytes written: PNG data, UTF-16 INI text, or the ASCII resource script.
    std::string content;   // bytes
};

bool EncodePng(const Picture& p, std::string* pBytes)
{
    // With no error handlers given, libpng reports errors by long-jumping to the setjmp below.
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png)
        return false;
    png_infop info = png_create_info_struct(png);
    // After a longjmp the write struct is destroyed and false is returned. pBytes may then hold a
    // partial stream, but main stops at this failure.
    if (!info || setjmp(png_jmpbuf(png)))
    {
        png_destroy_write_struct(&png, info ? &info : nullptr);
        return false;
    }
    // The capture-less lambda converts to libpng's callback pointer and appends each chunk to the
    // string. No flush callback is needed for an in-memory target.
    png_set_write_fn(
        png, pBytes,
        [](png_structp pPng, png_bytep data, png_size_t length) {
            static_cast<std::string*>(png_get_io_ptr(pPng))->append(reinterpret_cast<const char*>(data), length);
        },
        nullptr);
    // The PNG is 8-bit RGB with no alpha; transparency is carried only by the magenta key colour.
    png_set_IHDR(png, info, static_cast<png_uint_32>(p.Width()), static_cast<png_uint_32>(p.Height()), 8,
                 PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    // One row buffer of three bytes per pixel is reused for every row.
    std::vector<png_byte> row(static_cast<size_t>(p.Width()) * 3);
    for (int y = 0; y < p.Height(); ++y)
    {
        for (int x = 0; x < p.Width(); ++x)
        {
            const Rgb c = p.Get(x, y);
            row[static_cast<size_t>(x) * 3] = static_cast<png_byte>(c.r);
            row[static_cast<size_t>(x) * 3 + 1] = static_cast<png_byte>(c.g);
            row[static_cast<size_t>(x) * 3 + 2] = static_cast<png_byte>(c.b);
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

std::string Utf16(const std::string& text)
{
    // The bytes FF FE mark little-endian UTF-16.
    std::string bytes = "\xFF\xFE";
    for (char ch : text)
    {
        // Each byte is followed by a zero byte. This gives correct UTF-16LE for the ASCII that
        // IniText produces.
        bytes += ch;
        bytes += '\0';
    }
    return bytes;
}

std::string FileName(const std::string& imageName)
{
    std::string name = imageName;
    // The cast to unsigned char keeps std::tolower away from negative values. Example:
    // "FRAMETOPLEFT" becomes "frametopleft.png".
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char ch) { return std::tolower(ch); });
    return name + ".png";
}

// Each file is written beside its place and renamed over it.
bool WriteAll(const std::string& folder, const std::vector<Output>& outputs)
{
    ::mkdir(folder.c_str(), 0777);
    // Returns at the first file that cannot be written.
    for (const Output& output : outputs)
    {
        const std::string path = folder + "/" + output.name;
        const std::string temp = path + ".tmp";
        // Writing to a ".tmp" name and renaming means a file never appears at its final path half
        // written.
        FILE* f = std::fopen(temp.c_str(), "wb");
        if (!f)
            return Fail("cannot write " + temp);
        const bool bOk = std::fwrite(output.content.data(), 1, output.content.size(), f) == output.content.size();
        // fclose is checked too, since buffered data can fail to reach the disk only then. On any
        // failure the temporary file is removed.
        if (std::fclose(f) != 0 || !bOk || std::rename(temp.c_str(), path.c_str()) != 0)
        {
            std::remove(temp.c_str());
            return Fail("cannot write " + path);
        }
    }
    return true;
}

// Checks the image table: parts at least as large as their margins (and
// than the rim of the test skin), names unique.
bool CheckTable()
{
    // A part must be at least as large as its margins each way. Example: RIBBONSYSTEMMENU, 40x60
    // with margins 6, 18, 6 and 29, needs 12 pixels across and 47 down.
    for (int i = 0; i < skin::kImageCount; ++i)
    {
        const skin::Image& image = skin::kImages[i];
        if (image.parts < 1 || image.cx < 1 || image.cy < 1 || image.cx < image.left + image.right ||
            image.cy < image.top + image.bottom)
            return Fail(std::string("image ") + image.name + ": a part smaller than its margins");
        // FindImage returns the first entry with the name, so a later duplicate finds an earlier
        // index and fails here.
        if (skin::FindImage(image.name) != i)
            return Fail(std::string("image ") + image.name + ": named twice");
    }
    return true;
}
}  // namespace

int main(int argc, char** argv)
{
    const char* pszMaps = nullptr;
    const char* pszOut = nullptr;
    bool bTest = false;
    for (int i = 1; i < argc; ++i)
    {
        // --maps and --out consume the following argument; given last with no value, they fall to
        // the usage message.
        if (!std::strcmp(argv[i], "--maps") && i + 1 < argc)
            pszMaps = argv[++i];
        else if (!std::strcmp(argv[i], "--out") && i + 1 < argc)
            pszOut = argv[++i];
        else if (!std::strcmp(argv[i], "--test"))
            bTest = true;
        else
        {
            // Any unknown argument ends the run with exit code 2 before anything is read.
            std::fprintf(stderr, "usage: skingen --maps FILE --out FOLDER [--test]\n");
            return 2;
        }
    }
    if (!pszMaps || !pszOut)
    {
        std::fprintf(stderr, "usage: skingen --maps FILE --out FOLDER [--test]\n");
        return 2;
    }
    std::map<std::string, PixelMap> maps;
    // The table and the maps are checked before any drawing; either failure exits with 1.
    if (!CheckTable() || !ReadMaps(pszMaps, &maps))
        return 1;

    // Everything is drawn in memory first, so a failure writes nothing.
    std::vector<Output> outputs;
    const std::string folder = pszOut;
    std::string rc = "// Generated by skingen: the ribbon skin's images and colours.\n";
    for (int i = 0; i < skin::kImageCount; ++i)
    {
        const skin::Image& image = skin::kImages[i];
        // One picture holds all parts stacked vertically: cx wide and cy times parts tall.
        Picture picture(image.cx, image.cy * image.parts);
        for (int k = 0; k < image.parts; ++k)
        {
            if (bTest)
            {
                // Flat RGB(i, k, 0x5A); a one-pixel magenta rim where the
                // part is large enough to keep a centre.
                const int top = k * image.cy;
                // Every index and part number fits a byte channel, so a test can read them back
                // from a pixel.
                picture.Fill(0, top, image.cx, image.cy, {i, k, 0x5A});
                // The side columns are drawn only when at least three columns exist, and likewise
                // for the top and bottom rows. Example: the 1x24 RIBBONTABSEPARATOR keeps its flat
                // colour across its width and gets magenta only on its top and bottom rows.
                if (image.cx >= 3)
                    picture.Fill(0, top, 1, image.cy, kMagenta), picture.Fill(image.cx - 1, top, 1, image.cy, kMagenta);
                if (image.cy >= 3)
                    picture.Fill(0, top, image.cx, 1, kMagenta), picture.Fill(0, top + image.cy - 1, image.cx, 1, kMagenta);
            }
            else
                Paint(picture, image, k, maps);
        }
        Output output{FileName(image.name), std::string()};
        // An encoding failure exits before any file is written.
        if (!EncodePng(picture, &output.content))
        {
            Fail(std::string("cannot encode ") + image.name);
            return 1;
        }
        std::string upper = image.name;
        // The resource name is the image name in capitals. Example: "ContextTabBLUEHeader" from
        // SKIN_CONTEXT becomes CONTEXTTABBLUEHEADER.
        std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char ch) { return std::toupper(ch); });
        // The path in each line is the output folder exactly as given on the command line, joined
        // to the file name.
        rc += upper + " PNG \"" + folder + "/" + output.name + "\"\n";
        outputs.push_back(std::move(output));
    }
    // The full INI is always written, with test colours when --test is given.
    outputs.push_back({"skin.ini", Utf16(IniText(false, bTest))});
    rc += "OFFICE2007BLUE_INI TEXTFILE \"" + folder + "/skin.ini\"\n";
    if (bTest)
    {
        // The partial INI exists only in the test skin.
        outputs.push_back({"partial.ini", Utf16(IniText(true, bTest))});
        rc += "PARTIAL_INI TEXTFILE \"" + folder + "/partial.ini\"\n";
    }
    // The script is added last and written as plain bytes, not UTF-16.
    outputs.push_back({"skin.rc", rc});
    // Exit code 0 means every output was renamed into place; 1 means a write failed.
    return WriteAll(folder, outputs) ? 0 : 1;
}
