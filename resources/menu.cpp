// The main menu "IDM_MENU".
#include "resources/ids.h"
#include "resources/resources.h"
#include "win/resource.h"
#include "win/user.h"

namespace quv {

namespace {

// A command item: MF_STRING with the id that is sent when the item is chosen, and no submenu.
win::MenuItemTemplate Item(const char* text, UINT id) {
    return {text, id, MF_STRING, {}};
}
// A dividing line; its empty text and id 0 are not sent as a command.
win::MenuItemTemplate Separator() {
    return {"", 0, MF_SEPARATOR, {}};
}
// A popup has id 0 because choosing it opens its submenu rather than sending a command; the child
// list is moved in.
win::MenuItemTemplate Popup(const char* text, std::vector<win::MenuItemTemplate> items) {
    return {text, 0, MF_POPUP, std::move(items)};
}

}  // namespace

// Builds the whole bar as nested templates, with '&' marking each entry's underlined access
// letter. The ids come from ids.h and are shared with the main window's buttons, so an item and
// its button run one command. IDM_FLUSH, IDM_SYSTEM2 and IDM_LABELS1X get no entry here. Access
// letters need to differ only within one popup, which is why both report popups can use "&Last
// Activity".
void RegisterMenuResources() {
    win::MenuTemplate menu;
    menu.name = "IDM_MENU";
    // Setup, the two maintenance groups and the three report groups are popups nested one level
    // inside a bar popup; nothing here nests deeper than that.
    menu.items = {
        Popup("&File", {Item("&New", IDM_NEW), Item("&Open", IDM_OPEN), Item("&Import", IDM_IMPORT),
                        Item("&Export", IDM_EXPORT), Item("&Delete", IDM_DELETEDB),
                        Popup("&Setup", {Item("&System Parameters", IDM_SYSTEM),
                                         Item("&People Checkboxes", IDM_PCHECKS),
                                         Item("&Event Checkboxes", IDM_ECHECKS)}),
                        Item("Printer Set&up", IDM_PRINTSETUP), Item("E&xit", IDM_EXIT), Separator(),
                        Item("&About", IDM_ABOUT)}),
        Popup("&Edit", {Item("&Undo", IDM_UNDO), Item("&Cut", IDM_CUT), Item("C&opy", IDM_COPY),
                        Item("&Paste", IDM_PASTE)}),
        Popup("&Maintenance", {Popup("&People Maintenance", {Item("&Add Person", IDM_ADDPERSON),
                                                             Item("&Delete Person", IDM_DELPERSON),
                                                             Item("&Update Person", IDM_UPDPERSON)}),
                               Popup("&Event Maintenance",
                                     {Item("&Add Event", IDM_ADDEVENT), Item("&Delete Event", IDM_DELEVENT),
                                      Item("&Update Event", IDM_UPDEVENT)})}),
        Popup("&Subset List",
              {Item("&Set Date Limits", IDM_SETDATE), Item("&People - Any Check", IDM_PEOPLEANY),
               Item("Pe&ople- All Checks", IDM_PEOPLEALL), Item("&Event - Any Check", IDM_EVENTANY),
               Item("E&vent - All Checks", IDM_EVENTALL), Item("&Restore Full List", IDM_RESTORE)}),
        Popup("&AutoDial",
              {Item("Dial &Home ", IDM_DIALHOME), Item("Dial &Business ", IDM_DIALBUS),
               Item("Dial &Fax ", IDM_DIALFAX), Item("Dial H&ome - Create Event", IDM_DIALHOMEEV),
               Item("Dial B&usiness - Create Event", IDM_DIALBUSEV),
               Item("Dial F&ax - Create Event", IDM_DIALFAXEV)}),
        Popup("&Reports",
              {Popup("&Detail Reports",
                     {Item("&Detail History (Person)", IDM_RPTPERSON),
                      Item("Detail &History (Subset)", IDM_RPTSUBSET),
                      Item("&Activity for Date Range", IDM_RPTRANGE), Item("&Last Activity", IDM_RPTLAST)}),
               Popup("&Summary Reports",
                     {Item("&Activity Summary", IDM_SUMACTIVITY), Item("&Last Activity", IDM_SUMLAST),
                      Item("Activity for Date &Range", IDM_SUMRANGE),
                      Item("&People in Subset", IDM_SUMPEOPLE), Item("&Database Statistics", IDM_STATS)}),
               Popup("&Labels", {Item("Labels - &1 Up", IDM_LABELS1), Item("Labels - &2 Up", IDM_LABELS2),
                                 Item("Labels - &3 Up", IDM_LABELS3)})}),
        Popup("&Options", {Item("Display &Company", IDM_COMPANY), Item("Display &Zip Codes", IDM_ZIP),
                           Item("&Display Amounts", IDM_AMOUNTS), Item("Customize &Reports", IDM_CUSTOM),
                           Item("&Show Only Selected Events", IDM_SHOWEVENTS)}),
        // A command on the menu bar itself, at its right-hand end.
        {"&Help", IDM_HELP, MF_STRING | MF_HELP, {}},
    };
    // The template is handed over by move under the name "IDM_MENU", and menu is not used after
    // it.
    win::RegisterMenu(std::move(menu));
}

}  // namespace quv
