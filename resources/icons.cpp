// The icons "RIX_ICON" (a card file) and "QUV_ICON" (the program's mark),
// 32 x 32 pixels in XPM form, which the window driver shows.
#include <cstring>

#include "resources/resources.h"
#include "win/resource.h"

namespace quv {

namespace {

// XPM body: a header line, the palette, then one line per pixel row.
constexpr const char* kRixIcon =
    "32 32 5 1\n"
    ". c None\n"
    "k c #000000\n"
    "w c #FFFFFF\n"
    "y c #F4E08C\n"
    "b c #1F4E9A\n"
    "................................\n"
    "................................\n"
    "................................\n"
    "................................\n"
    "................................\n"
    "................................\n"
    "................................\n"
    ".......kkkkkkkkkkkkkkkkkkkkk....\n"
    "......kkkkkkwwwwwwwwwwwwwwwk....\n"
    "......kyyyykwwwwwwwwwwwwwwwk....\n"
    "....kkkyyyykkkkkkkkkkkkkkwwk....\n"
    "....kyyyyyyyyyyyyyyyyyyykwwk....\n"
    "....kyyyyyyyyyyyyyyyyyyykwwk....\n"
    "....kyyyyyyyyyyyyyyyyyyykwwk....\n"
    "....kyybbbbbbbbbbbbbbbyykwwk....\n"
    "....kyyyyyyyyyyyyyyyyyyykwwk....\n"
    "....kyyyyyyyyyyyyyyyyyyykwwk....\n"
    "....kyybbbbbbbbbbbbbbbyykwwk....\n"
    "....kyyyyyyyyyyyyyyyyyyykwwk....\n"
    "....kyyyyyyyyyyyyyyyyyyykwwk....\n"
    "....kyybbbbbbbbbbbbbbbyykwwk....\n"
    "....kyyyyyyyyyyyyyyyyyyykkkk....\n"
    "...kkyyyyyyyyyyyyyyyyyyykkkkk...\n"
    "...kkyyyyyyyyyyyyyyyyyyykbbbk...\n"
    "...kkkkkkkkkkkkkkkkkkkkkkbbbk...\n"
    "...kbbbbbbbbbbkkkkbbbbbbbbbbk...\n"
    "...kbbbbbbbbbbkkkkbbbbbbbbbbk...\n"
    "...kbbbbbbbbbbkkkkbbbbbbbbbbk...\n"
    "...kkkkkkkkkkkkkkkkkkkkkkkkkk...\n"
    "................................\n"
    "................................\n"
    "................................\n";

// This icon uses the same header and five-character palette as kRixIcon, so both bodies share one
// set of pixel characters. Each of its 32 rows must stay 32 characters wide to match the header.
constexpr const char* kQuvIcon =
    "32 32 5 1\n"
    ". c None\n"
    "k c #000000\n"
    "w c #FFFFFF\n"
    "y c #F4E08C\n"
    "b c #1F4E9A\n"
    "................................\n"
    "............kkkkkkkk............\n"
    ".........kkbbbbbbbbbbkk.........\n"
    "........kbbbbbbbbbbbbbbk........\n"
    "......kbbbbbbbbbbbbbbbbbbk......\n"
    ".....kbbbbbbbbbbbbbbbbbbbbk.....\n"
    "....kbbbbbbbbwwwwwwbbbbbbbbk....\n"
    "....bbbbbbbwwwwwwwwwwbbbbbbb....\n"
    "...kbbbbbwwwwwwwwwwwwwwbbbbbk...\n"
    "..kbbbbbwwwwwwwwwwwwwwwwbbbbbk..\n"
    "..kbbbbbwwwwwbbbbbbwwwwwbbbbbk..\n"
    "..bbbbbwwwwbbbbbbbbbbwwwwbbbbb..\n"
    ".kbbbbbwwwwbbbbbbbbbbwwwwbbbbbk.\n"
    ".kbbbbwwwwbbbbbbbbbbbbwwwwbbbbk.\n"
    ".kbbbbwwwwbbbbbbbbbbbbwwwwbbbbk.\n"
    ".kbbbbwwwwbbbbbbbbbbbbwwwwbbbbk.\n"
    ".kbbbbwwwwbbbbbbbbbbbbwwwwbbbbk.\n"
    ".kbbbbwwwwbbbbbbbbwbbbwwwwbbbbk.\n"
    ".kbbbbwwwwbbbbbbbbwwbbwwwwbbbbk.\n"
    ".kbbbbbwwwwbbbbbbbwwwwwwwbbbbbk.\n"
    "..bbbbbwwwwbbbbbbbbwwwwwwbbbbb..\n"
    "..kbbbbbwwwwwbbbbbbwwwwwbbbbbk..\n"
    "..kbbbbbwwwwwwwwwwwwwwwwbbbbbk..\n"
    "...kbbbbbwwwwwwwwwwwwwwwbbbbk...\n"
    "....bbbbbbbwwwwwwwwwwbbwbbbb....\n"
    "....kbbbbbbbbwwwwwwbbbbbbbbk....\n"
    ".....kbbbbbbbbbbbbbbbbbbbbk.....\n"
    "......kbbbbbbbbbbbbbbbbbbk......\n"
    "........kbbbbbbbbbbbbbbk........\n"
    ".........kkbbbbbbbbbbkk.........\n"
    "............kkkkkkkk............\n"
    "................................\n";

// Turns a body into the C-array text of an XPM file. After the XPM marker and the array opening,
// each body line becomes a quoted string followed by a comma, on its own line. For a body with the
// lines ab and cd, the output holds "ab", and "cd", before the closing brace. The bytes go to
// RegisterIcon without a trailing NUL, because the vector is built from begin to end of the
// string.
void Register(const char* name, const char* body) {
    std::string xpm = "/* XPM */\nstatic const char* icon[] = {\n";
    const char* line = body;
    // Every line, the last included, must end in '\n'. strchr finds that newline as the line's
    // end, and the loop stops on the NUL just past the final one.
    while (*line != '\0') {
        const char* end = std::strchr(line, '\n');
        xpm += '"';
        xpm.append(line, end);
        xpm += "\",\n";
        // Steps over the newline, which is not copied into the output.
        line = end + 1;
    }
    // A trailing comma after the last string is allowed in a C initializer, so the text is a whole
    // XPM file as it stands.
    xpm += "};\n";
    win::RegisterIcon({name, std::vector<unsigned char>(xpm.begin(), xpm.end())});
}

}  // namespace

// These are the names the About dialog's two SS_ICON statics give as their text.
void RegisterIcons() {
    Register("RIX_ICON", kRixIcon);
    Register("QUV_ICON", kQuvIcon);
}

}  // namespace quv
