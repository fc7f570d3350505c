// The person dialog "RIXNAME" and the event dialog "EVENTBOX".
//
// Controls are listed in tab order: the name, the address block, the
// categories, the amount, the address buttons, then OK and CANCEL. Labels
// are statics without tab stops placed just before the field they name.
// Edit limits are set by the dialog procedures from the record field widths.
#include "resources/resources.h"
#include "win/resource.h"
#include "win/user.h"

namespace quv {

namespace {

constexpr DWORD kEdit = WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL;
constexpr DWORD kCheck = BS_AUTOCHECKBOX | WS_TABSTOP;
constexpr DWORD kButton = BS_PUSHBUTTON | WS_TABSTOP;

// The twenty category boxes in a grid of four columns of five, filled
// column by column; `ids` lists the control ids in category order. Labels
// are set by the dialog when it opens.
void AddCategories(std::vector<win::DialogItemTemplate>& items, const int (&ids)[20], int y) {
    items.push_back({"Categories", -1, "button", BS_GROUPBOX, 6, y, 312, 72});
    for (int i = 0; i < 20; ++i) {
        const int column = i / 5, row = i % 5;
        items.push_back({"", ids[i], "button", kCheck, 12 + column * 76, y + 10 + row * 12, 74, 10});
    }
}

void RegisterPerson() {
    win::DialogTemplate t;
    t.name = "RIXNAME";
    t.caption = "Person";
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
    t.x = 20, t.y = 20, t.cx = 324, t.cy = 252;
    t.font = "Helv";
    t.pointSize = 8;
    auto& it = t.items;
    // The name on one row, each label above its field.
    it.push_back({"Prefix", -1, "static", SS_LEFT, 8, 6, 30, 8});
    it.push_back({"", 201, "edit", kEdit, 8, 16, 30, 12});
    it.push_back({"First Name", -1, "static", SS_LEFT, 42, 6, 84, 8});
    it.push_back({"", 202, "edit", kEdit, 42, 16, 84, 12});
    it.push_back({"Init.", -1, "static", SS_LEFT, 130, 6, 22, 8});
    it.push_back({"", 203, "edit", kEdit, 130, 16, 22, 12});
    it.push_back({"Last Name", -1, "static", SS_LEFT, 156, 6, 84, 8});
    it.push_back({"", 204, "edit", kEdit, 156, 16, 84, 12});
    it.push_back({"Suffix", -1, "static", SS_LEFT, 244, 6, 72, 8});
    it.push_back({"", 205, "edit", kEdit, 244, 16, 72, 12});
    // The address block: labels in a column on the left.
    it.push_back({"Company", -1, "static", SS_LEFT, 8, 38, 50, 8});
    it.push_back({"", 206, "edit", kEdit, 60, 36, 180, 12});
    it.push_back({"Street", -1, "static", SS_LEFT, 8, 52, 50, 8});
    it.push_back({"", 207, "edit", kEdit, 60, 50, 180, 12});
    it.push_back({"Street 2", -1, "static", SS_LEFT, 8, 66, 50, 8});
    it.push_back({"", 208, "edit", kEdit, 60, 64, 180, 12});
    it.push_back({"City", -1, "static", SS_LEFT, 8, 80, 50, 8});
    it.push_back({"", 209, "edit", kEdit, 60, 78, 84, 12});
    it.push_back({"State", -1, "static", SS_LEFT, 148, 80, 22, 8});
    it.push_back({"", 210, "edit", kEdit, 170, 78, 18, 12});
    it.push_back({"Zip", -1, "static", SS_LEFT, 192, 80, 14, 8});
    it.push_back({"", 211, "edit", kEdit, 206, 78, 50, 12});
    it.push_back({"Home Phone", -1, "static", SS_LEFT, 8, 94, 50, 8});
    it.push_back({"", 212, "edit", kEdit, 60, 92, 84, 12});
    it.push_back({"Business", -1, "static", SS_LEFT, 8, 108, 50, 8});
    it.push_back({"", 213, "edit", kEdit, 60, 106, 84, 12});
    it.push_back({"Fax", -1, "static", SS_LEFT, 8, 122, 50, 8});
    it.push_back({"", 214, "edit", kEdit, 60, 120, 84, 12});
    static constexpr int kIds[20] = {215, 216, 217, 218, 219, 220, 221, 222, 223, 224,
                                     246, 247, 248, 249, 250, 251, 252, 253, 254, 255};
    AddCategories(it, kIds, 140);
    it.push_back({"Amount", 260, "static", SS_LEFT, 8, 220, 60, 8});
    it.push_back({"", 261, "edit", kEdit, 70, 218, 70, 12});
    // The address buttons beside the address block.
    it.push_back({"Show 2nd Address", 256, "button", kButton, 248, 36, 70, 14});
    it.push_back({"Add 2nd Address", 257, "button", kButton, 248, 56, 70, 14});
    it.push_back({"OK", IDOK, "button", BS_DEFPUSHBUTTON | WS_TABSTOP, 190, 232, 60, 14});
    it.push_back({"CANCEL", IDCANCEL, "button", kButton, 258, 232, 60, 14});
    win::RegisterDialog(std::move(t));
}

void RegisterEvent() {
    win::DialogTemplate t;
    t.name = "EVENTBOX";
    t.caption = "Event";
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
    t.x = 20, t.y = 20, t.cx = 324, t.cy = 252;
    t.font = "Helv";
    t.pointSize = 8;
    auto& it = t.items;
    // Date and time, each with the small bar that steps the field last entered.
    it.push_back({"Date (MM/DD/YY)", -1, "static", SS_LEFT, 8, 6, 80, 8});
    it.push_back({"", 503, "edit", kEdit, 8, 16, 16, 12});
    it.push_back({"/", -1, "static", SS_CENTER, 24, 18, 6, 8});
    it.push_back({"", 504, "edit", kEdit, 30, 16, 16, 12});
    it.push_back({"/", -1, "static", SS_CENTER, 46, 18, 6, 8});
    it.push_back({"", 505, "edit", kEdit, 52, 16, 16, 12});
    it.push_back({"Time", -1, "static", SS_LEFT, 100, 6, 60, 8});
    it.push_back({"", 506, "edit", kEdit, 100, 16, 16, 12});
    it.push_back({":", -1, "static", SS_CENTER, 116, 18, 6, 8});
    it.push_back({"", 507, "edit", kEdit, 122, 16, 16, 12});
    it.push_back({"AM", 508, "edit", kEdit, 142, 16, 16, 12});
    it.push_back({"", 509, "scrollbar", SBS_VERT, 70, 14, 8, 16});
    it.push_back({"", 510, "scrollbar", SBS_VERT, 160, 14, 8, 16});
    it.push_back({"Description", -1, "static", SS_LEFT, 8, 36, 80, 8});
    it.push_back({"", 511, "edit", kEdit, 8, 46, 310, 12});
    it.push_back({"Comments", -1, "static", SS_LEFT, 8, 64, 80, 8});
    it.push_back({"", 512, "edit", ES_MULTILINE | ES_AUTOVSCROLL | WS_VSCROLL | WS_BORDER | WS_TABSTOP, 8, 74,
                  310, 60});
    static constexpr int kIds[20] = {513, 514, 515, 516, 517, 518, 519, 520, 521, 522,
                                     523, 524, 525, 526, 527, 528, 529, 530, 531, 532};
    AddCategories(it, kIds, 140);
    it.push_back({"Amount", 541, "static", SS_LEFT, 8, 220, 60, 8});
    it.push_back({"", 540, "edit", kEdit, 70, 218, 70, 12});
    it.push_back({"OK", 501, "button", BS_DEFPUSHBUTTON | WS_TABSTOP, 190, 232, 60, 14});
    it.push_back({"CANCEL", 502, "button", kButton, 258, 232, 60, 14});
    win::RegisterDialog(std::move(t));
}

}  // namespace

void RegisterPeopleDialogs() {
    RegisterPerson();
    RegisterEvent();
}

}  // namespace quv
