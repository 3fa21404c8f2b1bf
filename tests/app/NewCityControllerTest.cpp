/*
 * Drives the form for a new city through simulated taps, typing and drags, then checks the widgets
 * and reads the result back from the database with SQL. Each test gets its own database with
 * fixture places, and a host that carries the screens. The usual path is to open the form from the
 * city list, type and commit a name, choose a province through the search, optionally set sliders
 * or coordinates, and tap save. Refusals and failed saves are checked too: they must leave the
 * data as it was and the form open. A last group adds the gazetteer, so that coordinates also give
 * a country and a time zone.
 */
#include "CityDayText.h"
#include "OptionsTestSupport.h"

#include "app/Alerts.h"
#include "app/CityList.h"
#include "app/MainViewController.h"
#include "app/NewCityController.h"
#include "app/SearchController.h"
#include "app/ZoneController.h"
#include "calendar/Utility.h"
#include "store/MyDB.h"
#include "times/PrayerTimes.h"
#include "ui/views/AlertView.h"
#include "ui/views/Label.h"
#include "ui/views/Slider.h"
#include "ui/views/TextField.h"

#include "ui/views/AlertView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace tamril::test {
namespace {

// The helpers look the form up as the top controller each time they are called, so they work only
// while the form is on top. Once the search, the zones or the list covers it, a test has to come
// back to the form before using them again.
class NewCityControllerTest : public ::testing::Test {
protected:
    NewCityControllerTest()
    {
        // The places are added after the host is built but before any test calls host.open(), so
        // the screens opened later find them. City 2 starts selected with Ordering 1, so a saved
        // city becomes the second row of the list.
        addOptionsPlaces(db);
        db.select(2, 1);
    }

    // Opens the host afresh and taps the one row that leads to the form. Tests that call it in a
    // loop dismiss the modal screen first. The reference is good only while that form is still on
    // the navigation stack.
    NewCityController& openForm()
    {
        host.open();
        host.tapRow(*host.list().newCityTable(), { 0, 0 });
        auto* form = host.top<NewCityController>();
        EXPECT_NE(form, nullptr);
        return *form;
    }

    // Finds a row by section and row: section 0 holds the name and the province, section 1 the six
    // offsets, section 2 latitude, longitude and zone. A row out of sight may have no cell yet, so
    // the table is scrolled to it and asked again. This can move the content, so take window
    // positions after calling it, not before.
    ui::TableViewCell& cell(ui::IndexPath path)
    {
        auto* found = host.top<NewCityController>()->tbl()->cellForRowAtIndexPath(path);
        if (!found) {
            auto& table = *host.top<NewCityController>()->tbl();
            table.scrollRectToVisible(table.rectForRowAtIndexPath(path), false);
            found = table.cellForRowAtIndexPath(path);
        }
        EXPECT_NE(found, nullptr);
        return *found;
    }
    ui::TextField& nameField() { return *cell({ 0, 0 }).find<ui::TextField>(); }
    // Row 0 is the latitude and row 1 the longitude.
    ui::TextField& coordinateField(int row) { return *cell({ 2, row }).find<ui::TextField>(); }
    // Types a coordinate as a user does: a tap on its field, the text, Return.
    void typeCoordinate(int row, std::string_view text)
    {
        // The tap gives the field the focus, the text goes wherever the focus is, and Return
        // commits it. Existing text is not cleared, so a test that replaces a coordinate deletes
        // the old one first.
        host.driver().tap(coordinateField(row));
        host.driver().type(text);
        host.driver().pressReturn();
    }
    ui::Slider& slider(int slot) { return *cell({ 1, slot }).find<ui::Slider>(); }
    // The offset label is taken by its position among the cell's subviews. The cast is to a
    // reference, so a changed order of subviews throws std::bad_cast here rather than giving a
    // wrong label.
    ui::Label& offsetLabel(int slot) { return dynamic_cast<ui::Label&>(*cell({ 1, slot }).subview(2)); }

    // Adds to what the field already holds. Without commit the text stays in the field with the
    // focus still there, which is the state in which the form has not yet taken the name over.
    void typeName(std::string_view text, bool commit)
    {
        host.driver().tap(nameField());
        host.driver().type(text);
        if (commit)
            host.driver().pressReturn();
    }

    // Goes through the search as a user does: the province row opens it, the typed text filters it
    // with no tap on the search field, and the first result is taken. The text must therefore put
    // the wanted province first. A failed ASSERT leaves only this helper, and the calling test
    // runs on.
    void chooseProvince(const std::string& typed)
    {
        host.tapRow(*host.top<NewCityController>()->tbl(), { 0, 1 });
        auto* search = host.top<SearchController>();
        ASSERT_NE(search, nullptr);
        host.driver().type(typed);
        ASSERT_FALSE(search->datasource().empty());
        host.tapRow(*search->tblResult(), { 0, 0 });
    }

    // The thumb as the user leaves it: the slider reports the value it stands at.
    void moveSlider(int slot, float value)
    {
        // The value is set before the action is sent, because the form reads it from the slider
        // while handling the action.
        auto& s = slider(slot);
        s.setValue(value);
        s.sendActions(ui::ControlEvent::ValueChanged);
    }

    ui::BarButtonItem& saveButton() { return *host.top<NewCityController>()->navigationItem().rightBarButtonItem(); }
    // The flag picks the right bar button, which is the form's save button; false picks the left
    // one.
    void tapSave() { host.tapBarButton(host.listNavigation(), true); }

    // Reads from the cities a test created: the fixture's ids end at 62, so the first new one is
    // 63. The default condition suits a test with one created city; with several, pass a condition
    // that names the id.
    std::string city(const std::string& columns, const std::string& where = "StateID > 62") const
    {
        return db.scalar("SELECT " + columns + " FROM tStates WHERE " + where);
    }
    // Joins everything a save must not touch into one string, to be compared before and after: the
    // fixture's cities, their times, their order in the selection, and the settings. In SQL a NULL
    // operand makes the whole concatenation NULL, hence IFNULL for a city without a parent, and
    // total(), which gives 0.0 where sum() would give NULL.
    std::string others() const
    {
        return db.scalar("SELECT (SELECT group_concat(StateID || Name || IFNULL(ParentID, '-') || IsCenter) FROM tStates "
                         "WHERE StateID <= 62) || (SELECT COUNT(*) || total(T1) FROM tTimes WHERE StateID <= 62) || "
                         "(SELECT group_concat(StateID || ':' || Ordering) FROM tSelectedStates WHERE StateID <= 62) || "
                         "(SELECT group_concat(Item0 || Item1 || Item2 || Item3 || Item4) FROM tSetting)");
    }

    // Declared before the host, so it is built first and destroyed last, and the screens never
    // outlive their database.
    FixtureDatabase db;
    OptionsHost host;
};

TEST_F(NewCityControllerTest, OpensEmptyWithSaveDisabled)
{
    auto& form = openForm();
    EXPECT_EQ(form.navigationItem().title(), "شهر جدید");
    EXPECT_FALSE(host.listNavigation().isNavigationBarHidden());
    EXPECT_EQ(saveButton().title(), "ذخیره");
    EXPECT_EQ(saveButton().style(), ui::BarButtonStyle::Done);
    EXPECT_FALSE(saveButton().isEnabled());

    auto& table = *form.tbl();
    EXPECT_EQ(table.numberOfSections(), 3);
    EXPECT_EQ(table.numberOfRowsInSection(0), 2);
    EXPECT_EQ(table.numberOfRowsInSection(1), 6);
    EXPECT_EQ(form.titleForHeaderInSection(table, 1), "اختلاف تا مرکز استان(دقیقه)       ");
    EXPECT_EQ(form.titleForHeaderInSection(table, 0), "");
    EXPECT_EQ(table.numberOfRowsInSection(2), 3);
    EXPECT_EQ(form.titleForHeaderInSection(table, 2), "یا مختصات جغرافیایی (درجه)");
    EXPECT_EQ(cell({ 2, 2 }).textLabel().text(), NewCityController::zoneTitle);
    EXPECT_EQ(cell({ 2, 2 }).detailTextLabel().text(), "") << "no zone before the coordinates";
    EXPECT_EQ(cell({ 2, 0 }).textLabel().text(), "عرض جغرافیایی");
    EXPECT_EQ(cell({ 2, 1 }).textLabel().text(), "طول جغرافیایی");
    EXPECT_EQ(coordinateField(0).text(), "");
    EXPECT_EQ(coordinateField(1).placeholder(), "۵۱٫۳۹");

    EXPECT_EQ(cell({ 0, 0 }).textLabel().text(), "نام شهر");
    auto& field = nameField();
    EXPECT_EQ(field.frame(), mirroredIn(cell({ 0, 0 }), { 110, 10, 185, 30 }));
    EXPECT_EQ(field.textAlignment(), ui::TextAlignment::Left) << "its end, as the row reads right to left";
    EXPECT_EQ(field.placeholder(), "بدون نام");
    EXPECT_EQ(field.returnKeyType(), ui::ReturnKeyType::Done);
    EXPECT_EQ(field.text(), "");
    EXPECT_EQ(cell({ 0, 1 }).textLabel().text(), "استان");
    EXPECT_EQ(cell({ 0, 1 }).style(), ui::CellStyle::Value1);
    EXPECT_EQ(cell({ 0, 1 }).accessoryType(), ui::CellAccessory::DisclosureIndicator);

    const std::pair<const char*, float> slots[] = { { "اذان صبح", 17 }, { "طلوع آفتاب", 16 }, { "اذان ظهر", 17 },
        { "غروب آفتاب", 16 }, { "اذان مغرب", 17 }, { "نیمه شب شرعی", 12 } };
    // The slot number ties together the row in section 1, the slider's tag, the index in
    // difArray() and the column T1 to T6, so slot 0 is the dawn prayer throughout.
    for (int n = 0; n < 6; ++n) {
        SCOPED_TRACE(n);
        EXPECT_EQ(cell({ 1, n }).textLabel().text(), slots[n].first);
        EXPECT_EQ(cell({ 1, n }).textLabel().font(), (ui::Font { "Helvetica-Bold", slots[n].second }));
        EXPECT_EQ(offsetLabel(n).text(), "٠");
        EXPECT_EQ(offsetLabel(n).frame(), mirroredIn(cell({ 1, n }), { 286, 15, 22, 15 }));
        EXPECT_EQ(slider(n).frame(), mirroredIn(cell({ 1, n }), { 110, 13, 170, 23 }));
        EXPECT_EQ(slider(n).tag(), n);
        EXPECT_EQ(slider(n).minimumValue(), -10);
        EXPECT_EQ(slider(n).maximumValue(), 10);
    }
}

TEST_F(NewCityControllerTest, SaveNeedsACommittedNameAndAProvince)
{
    auto& form = openForm();
    // The province row and a slider before the name was ever touched commit nothing.
    moveSlider(0, 2);
    chooseProvince("اصفهان");
    EXPECT_EQ(form.provinceID(), 4);
    EXPECT_FALSE(saveButton().isEnabled());

    // A province is chosen and text stands in the field, yet save stays disabled, since only a
    // committed name counts for the button.
    typeName("آران", false);
    EXPECT_FALSE(saveButton().isEnabled());
    EXPECT_EQ(form.cityName(), "");
    host.driver().pressReturn();
    EXPECT_EQ(form.cityName(), "آران");
    EXPECT_TRUE(saveButton().isEnabled());
    EXPECT_FALSE(nameField().isFirstResponder());

    // Emptied and committed again: nothing to save.
    host.driver().tap(nameField());
    // Four letters in the name, so four steps back; one step removes a whole letter, though each
    // takes two bytes in UTF-8.
    for (int i = 0; i < 4; ++i)
        host.driver().backspace();
    host.driver().pressReturn();
    EXPECT_FALSE(saveButton().isEnabled());
}

TEST_F(NewCityControllerTest, TheProvinceSearchEndsAboveTheTabBar)
{
    openForm();
    host.tapRow(*host.top<NewCityController>()->tbl(), { 0, 1 });
    // The transition has to finish before frames are compared, or the table could be measured on
    // its way in.
    host.driver().settle();
    auto* search = host.top<SearchController>();
    ASSERT_NE(search, nullptr);
    ASSERT_FALSE(host.tabs()->tabBar().isHidden()) << "the province search shows the tab bar";
    // Both frames are taken in window coordinates, since the table and the bar sit in different
    // parent views.
    const ui::Rect bar = host.tabs()->tabBar().frameInWindow();
    ui::TableView& results = *search->tblResult();
    EXPECT_EQ(results.frameInWindow().maxY(), bar.y) << "no row hides under the bar";

    // Scrolled to its end, the last province stands whole above the bar.
    host.driver().wheel(results.frameInWindow().center(), { 0, 5000 });
    const int last = results.numberOfRowsInSection(0) - 1;
    ASSERT_GE(last, 0);
    const ui::Rect row = results.rectForRowAtIndexPath({ 0, last });
    // The row's rectangle is in content coordinates, so the scroll offset is taken off before
    // converting to the window. The wheel distance is meant to be far more than the list needs,
    // which leaves it resting at its end.
    EXPECT_LE(results.convertToWindow({ 0, row.maxY() - results.contentOffset().y }).y, bar.y);
}

TEST_F(NewCityControllerTest, ASliderOrTheProvinceRowCommitsTheNameBeingTyped)
{
    auto& form = openForm();
    // Left uncommitted on purpose: the slider has to commit it and take the focus from the field.
    typeName("بادرود", false);
    moveSlider(3, 1);
    EXPECT_EQ(form.cityName(), "بادرود");
    EXPECT_FALSE(nameField().isFirstResponder());

    // The letter is added to the name that is already there, and this time opening the province
    // row commits the whole.
    typeName("ی", false);
    chooseProvince("اصفهان");
    EXPECT_EQ(form.cityName(), "بادرودی");
    EXPECT_TRUE(saveButton().isEnabled());
    // The reloaded table shows the committed name and the offsets as they stand.
    EXPECT_EQ(nameField().text(), "بادرودی");
    EXPECT_EQ(cell({ 0, 1 }).detailTextLabel().text(), "اصفهان");
    // The choice of a province reloads the table, so an offset kept only in the widgets would be
    // lost; slot 3 must still show the 1 set before.
    EXPECT_EQ(offsetLabel(3).text(), "١");
    EXPECT_EQ(slider(3).value(), 1);
}

TEST_F(NewCityControllerTest, SavesTheCommittedNameNotTheOneBeingTyped)
{
    openForm();
    typeName("نطنز", true);
    chooseProvince("اصفهان");
    // Typed after the last commit and never committed, so the stored name is the earlier one
    // without this ending.
    typeName(" جدید", false);
    tapSave();

    EXPECT_EQ(city("Name || '|' || ParentID || '|' || IsCenter"), "نطنز|4|0");
    // A successful save closes the form and returns to the list, where the new city is already the
    // last row, written as name and province in brackets.
    EXPECT_EQ(host.listNavigation().topViewController(), &host.list());
    auto& rows = host.list().datasource();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows.back().at("StateName"), "نطنز (اصفهان)");
}

TEST_F(NewCityControllerTest, OffsetsAreRoundedDownAndStoredAsSignedIntegers)
{
    openForm();
    typeName("میمه", true);
    chooseProvince("اصفهان");
    struct Case {
        float value;
        int stored;
        const char* shown;
    };
    // The negative fractions tell rounding down from cutting off: -3.2 becomes -4 and -0.01
    // becomes -1, where a plain cast to int would give -3 and 0. 9.99 stays 9 and 0.99 stays 0, so
    // nothing is rounded to the nearest either.
    const Case cases[6] = { { 9.99f, 9, "٩" }, { -0.01f, -1, "-١" }, { 10, 10, "١٠" }, { -10, -10, "-١٠" },
        { -3.2f, -4, "-٤" }, { 0.99f, 0, "٠" } };
    for (int n = 0; n < 6; ++n) {
        SCOPED_TRACE(n);
        moveSlider(n, cases[n].value);
        EXPECT_EQ(offsetLabel(n).text(), cases[n].shown);
        EXPECT_EQ(host.top<NewCityController>()->difArray()[static_cast<size_t>(n)], cases[n].stored);
    }
    tapSave();

    std::string id = city("StateID");
    EXPECT_EQ(id, "63");
    // The six offsets land in T1 to T6 in slot order, in a single row dated 14000101.
    EXPECT_EQ(db.scalar("SELECT Date || ':' || T1 || ',' || T2 || ',' || T3 || ',' || T4 || ',' || T5 || ',' || T6 "
                        "FROM tTimes WHERE StateID = "
                  + id),
        "14000101:9,-1,10,-10,-4,0");
    // The date must be stored as an integer, not as text. The two comparisons each give 1 when the
    // signs survived, T2 being -1 and T4 being -10, so the expected end is 11.
    EXPECT_EQ(db.scalar("SELECT typeof(Date) || ',' || (T2 + 0 < 0) || (T4 + 0 = -10) FROM tTimes WHERE StateID = " + id),
        "integer,11");
}

TEST_F(NewCityControllerTest, DraggingAThumbToTheEndsGivesTheExtremes)
{
    openForm();
    // The sliders grow from the right, as the rows read.
    for (auto [slot, toLeft] : { std::pair { 0, true }, std::pair { 1, false } }) {
        auto& s = slider(slot);
        // Computed after slider() has brought the row into view, so the point is where the thumb
        // now stands.
        auto thumb = s.convertToWindow({ s.thumbX(), s.bounds().height / 2 });
        // The drag ends near the window's edge, beyond the end of the slider, so the value must
        // stop at the limit: 10 on the left, -10 on the right.
        host.driver().drag(thumb, { toLeft ? 1.0f : 319.0f, thumb.y });
        host.driver().settle();
        EXPECT_EQ(host.top<NewCityController>()->difArray()[static_cast<size_t>(slot)], toLeft ? 10 : -10);
        EXPECT_EQ(offsetLabel(slot).text(), toLeft ? "١٠" : "-١٠");
    }
}

// At the count plus one (3) it would come before the city of Ordering 5, not last.
// A form left untouched goes at once; with anything typed or chosen, Escape or the back button
// asks «ذخیره شود؟»: staying keeps the form as it is, discarding leaves it and stores nothing,
// saving stores the city (or says what is missing) and leaves.
TEST_F(NewCityControllerTest, LeavingAFormWithChangesAsksToSaveDiscardOrStay)
{
    auto back = [&] {
        host.driver().press(ui::Key::Escape);
        host.driver().settle();
    };
    // Returns the alert instead of asserting on it, because ASSERT cannot be used in a function
    // that returns a value. Callers assert on the pointer before pressing anything.
    auto question = [&]() -> ui::AlertView* {
        ui::AlertView* alert = host.window().visibleAlert();
        EXPECT_NE(alert, nullptr);
        if (alert) {
            EXPECT_EQ(alert->title(), Alerts::saveQuestion);
        }
        return alert;
    };
    // Opens a new form from the list that is already showing, without reopening the host, so it
    // may be called only after the previous form was left.
    auto formAgain = [&]() -> NewCityController& {
        host.tapRow(*host.list().newCityTable(), { 0, 0 });
        return *host.top<NewCityController>();
    };
    // Buttons go by index: 0 stays on the form, 1 saves, 2 discards. The frame is in the alert's
    // own coordinates and is converted before the tap.
    auto press = [&](ui::AlertView& alert, int button) {
        host.driver().tap(alert.convertToWindow(alert.buttonFrame(button).center()));
        host.driver().settle();
    };

    openForm();
    back();
    EXPECT_EQ(host.window().visibleAlert(), nullptr);
    EXPECT_NE(host.top<SelectionController>(), nullptr) << "nothing typed: left at once";

    ASSERT_NE(host.top<SelectionController>(), nullptr);
    auto& form = formAgain();
    typeName("آران", true);
    back();
    ui::AlertView* asked = question();
    ASSERT_NE(asked, nullptr);
    press(*asked, 0);
    EXPECT_EQ(host.top<NewCityController>(), &form) << "stay";
    EXPECT_EQ(form.cityName(), "آران");

    back();
    asked = question();
    ASSERT_NE(asked, nullptr);
    // The form has a name but no province, so the save is refused: the question gives way to a
    // message, and after that is closed the same form is still on top.
    press(*asked, 1);
    EXPECT_NE(host.window().visibleAlert(), nullptr) << "no province yet: saving says what is missing";
    EXPECT_EQ(host.window().visibleAlert()->message(), NewCityController::incomplete);
    host.driver().press(ui::Key::Return);
    host.driver().settle();
    EXPECT_EQ(host.top<NewCityController>(), &form);

    back();
    asked = question();
    ASSERT_NE(asked, nullptr);
    press(*asked, 2);
    EXPECT_NE(host.top<SelectionController>(), nullptr) << "discarded";
    EXPECT_EQ(city("COUNT(*)"), "0");

    ASSERT_NE(host.top<SelectionController>(), nullptr);
    formAgain();
    moveSlider(2, 3);
    typeName("آران", true);
    chooseProvince("اصفهان");
    back();
    asked = question();
    ASSERT_NE(asked, nullptr);
    host.driver().press(ui::Key::Return); // the default button: save
    host.driver().settle();
    EXPECT_NE(host.top<SelectionController>(), nullptr) << "saved and left";
    // The name followed by its province's id, 4.
    EXPECT_EQ(city("Name || ParentID"), "آران4");

    // A name still being typed counts too.
    formAgain();
    typeName("بم", false);
    back();
    asked = question();
    ASSERT_NE(asked, nullptr);
    press(*asked, 0);
    EXPECT_EQ(nameField().text(), "بم") << "stayed, the name as it was typed";
    back();
    asked = question();
    ASSERT_NE(asked, nullptr);
    press(*asked, 2);
    EXPECT_NE(host.top<SelectionController>(), nullptr);
    // Still only the city saved in the round before; the discarded name left no row.
    EXPECT_EQ(city("COUNT(*)"), "1");
}

// A name the province has already (a shipped city or one created before) is refused with a
// message, and the form stays as typed.
TEST_F(NewCityControllerTest, ANameTheProvinceHasIsRefusedWithAMessage)
{
    auto& form = openForm();
    // Typed with an Arabic kaf and a space at the end, and still taken for a name the province
    // has. The message is built from the text as typed.
    typeName("كاشان ", true);
    chooseProvince("اصفهان");
    tapSave();
    ui::AlertView* alert = host.window().visibleAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->message(), CityList::nameTaken("كاشان ", "اصفهان"));
    EXPECT_EQ(host.top<NewCityController>(), &form);
    EXPECT_EQ(city("COUNT(*)"), "0");
}

TEST_F(NewCityControllerTest, TheNewCityJoinsTheSelectionLast)
{
    // The orderings are now 1 and 5, with a gap, so the next place must come from the largest one:
    // 5 + 1 = 6. Counting the two rows would give 3 and put the new city in the middle.
    db.select(9, 5); // two selected, the largest Ordering 5
    openForm();
    typeName("طرقبه", true);
    chooseProvince("خراسان");
    tapSave();
    EXPECT_EQ(db.scalar("SELECT Ordering FROM tSelectedStates WHERE StateID = 63"), "6");
}

TEST_F(NewCityControllerTest, TheInsertIsLoggedAndTheCreatedCityCanBeDeletedForGood)
{
    openForm();
    typeName("O'Hara", true);
    chooseProvince("فارس");
    // Capturing starts just before the save, so the log holds what the save wrote and not the
    // noise of opening the form.
    testing::internal::CaptureStderr();
    tapSave();
    std::string log = testing::internal::GetCapturedStderr();
    // The apostrophe is doubled inside the SQL literal; it is the one character in this name that
    // would otherwise end the string early.
    EXPECT_NE(log.find("INSERT INTO tStates(Name, ParentID, IsCenter)VALUES('O''Hara', 11, 0)"), std::string::npos)
        << log;

    auto& list = host.list();
    ASSERT_EQ(list.datasource().size(), 2u);
    auto* created = list.tbl()->cellForRowAtIndexPath({ 0, 1 });
    ASSERT_NE(created, nullptr);
    // Deleting takes two taps: the first on the delete control, which brings up the confirmation,
    // the second on the confirmation itself.
    host.driver().tap(created->convertToWindow(created->deleteControlFrame().center()));
    host.driver().settle();
    // Asked for again after the first tap, so that the second tap is aimed at the cell the table
    // shows now.
    created = list.tbl()->cellForRowAtIndexPath({ 0, 1 });
    host.driver().tap(created->convertToWindow(created->deleteConfirmationFrame().center()));
    host.driver().settle();
    // Deleting a created city removes its rows from both tables, not merely its place in the
    // selection.
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM tStates WHERE StateID > 62"), "0");
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM tTimes WHERE StateID > 62"), "0");
}

TEST_F(NewCityControllerTest, AnyNameIsStoredShownAndFoundAsTyped)
{
    struct Case {
        std::string typed;
        std::string stored;
    };
    // Chosen to break careless handling: blanks only, Arabic letter forms that are folded to the
    // Persian ones, quotes, the LIKE wildcards, SQL text, great length, control characters, and
    // bytes that are not valid UTF-8. Apart from the folded letters, each must come back byte for
    // byte.
    const Case cases[] = {
        { "   ", "   " },
        { "كيى", "کیی" },
        { "O'Brien \"Jr\"", "O'Brien \"Jr\"" },
        { "''", "''" },
        { "100%_x", "100%_x" },
        { "x'); DELETE FROM tStates; --", "x'); DELETE FROM tStates; --" },
        { std::string(10000, 'n'), std::string(10000, 'n') },
        { "a\x01\tb\x7f", "a\x01\tb\x7f" },
        { "\xff\xfe\xc3(", "\xff\xfe\xc3(" },
    };
    std::string before = others();
    int created = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored.substr(0, 30));
        openForm();
        typeName(c.typed, true);
        chooseProvince("تهران");
        testing::internal::CaptureStderr();
        tapSave();
        // Ends the capture begun before the save and drops the text. Each capture has to be closed
        // before the next round, as only one can be open at a time.
        testing::internal::GetCapturedStderr();
        ASSERT_EQ(host.listNavigation().topViewController(), &host.list());
        ++created;
        // Ids are handed out in order, so the first case becomes 63, the second 64, and so on; the
        // search below counts on the same order.
        std::string id = std::to_string(62 + created);
        EXPECT_EQ(city("Name", "StateID = " + id), c.stored);
        // Compares the stored bytes as hex, so a difference that text output might hide still
        // shows.
        EXPECT_EQ(city("hex(Name)", "StateID = " + id), db.scalar("SELECT hex(" + MyDB::quote(c.stored) + ")"));
        EXPECT_EQ(host.list().datasource().back().at("StateName"), c.stored + " (تهران)");
        // Takes the modal screens down so that the next round opens a new, empty form.
        host.root().dismissModalViewControllerAnimated(false);
        host.driver().settle();
    }
    EXPECT_EQ(others(), before);
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM tTimes WHERE StateID > 62"), std::to_string(created));

    // Unselected again, each is found by its own text.
    db.execute("DELETE FROM tSelectedStates WHERE StateID > 62");
    host.open();
    // The left bar button of the list opens the search.
    host.tapBarButton(host.listNavigation(), false);
    auto* search = host.top<SearchController>();
    ASSERT_NE(search, nullptr);
    for (int i = 0; i < created; ++i) {
        const auto& c = cases[i];
        SCOPED_TRACE(c.stored.substr(0, 30));
        search->searchBar()->setText("");
        // The text is searched as typed, not as stored, so the name with Arabic letters must be
        // found under its folded form too.
        host.driver().type(c.typed);
        bool found = false;
        for (const auto& row : search->datasource())
            found = found || row.at("StateID") == std::to_string(63 + i);
        EXPECT_TRUE(found);
    }
}

TEST_F(NewCityControllerTest, AFailedSaveWritesNothingAndKeepsTheFormOpen)
{
    // A save writes to these tables, and each is made to fail in turn. When a later one fails, the
    // rows already written to an earlier one must be undone as well.
    const char* failing[] = { "tStates", "tTimes", "tSelectedStates" };
    for (const char* table : failing) {
        SCOPED_TRACE(table);
        // The trigger aborts any insert into the one table, and its text is the reason the alert
        // is expected to show.
        db.execute(std::string("CREATE TRIGGER refuse BEFORE INSERT ON ") + table
            + " BEGIN SELECT RAISE(ABORT, 'refused'); END");
        // The digest covers the fixture's rows only, so the three counts are added to notice a new
        // row left behind.
        std::string before = others() + db.scalar("SELECT COUNT(*) FROM tStates") + db.scalar("SELECT COUNT(*) FROM tTimes")
            + db.scalar("SELECT COUNT(*) FROM tSelectedStates");
        auto& form = openForm();
        typeName("کوهپایه", true);
        chooseProvince("اصفهان");
        testing::internal::CaptureStderr();
        tapSave();
        testing::internal::GetCapturedStderr();

        // Said in an alert with the database's reason; the form stays as typed.
        const std::string said = host.dismissAlert();
        EXPECT_NE(said.find("شهر جدید ذخیره نشد"), std::string::npos) << said;
        EXPECT_NE(said.find("refused"), std::string::npos) << said;
        EXPECT_EQ(host.window().visibleAlert(), nullptr);
        EXPECT_EQ(host.top<NewCityController>(), &form);
        EXPECT_EQ(nameField().text(), "کوهپایه");
        EXPECT_EQ(form.provinceName(), "اصفهان");
        EXPECT_TRUE(saveButton().isEnabled());
        EXPECT_EQ(others() + db.scalar("SELECT COUNT(*) FROM tStates") + db.scalar("SELECT COUNT(*) FROM tTimes")
                + db.scalar("SELECT COUNT(*) FROM tSelectedStates"),
            before);
        // Dropped before the next round, which creates a trigger of the same name on another table
        // and must start from a database that otherwise accepts inserts.
        db.execute("DROP TRIGGER refuse");
        host.root().dismissModalViewControllerAnimated(false);
        host.driver().settle();
    }
    // Once the database takes it again, the city is saved whole.
    openForm();
    typeName("کوهپایه", true);
    chooseProvince("اصفهان");
    tapSave();
    EXPECT_EQ(host.listNavigation().topViewController(), &host.list());
    // The joins give 1 only if the city has exactly one matching row in all three tables, and only
    // one such city exists, so no half-saved one remains from the failed rounds.
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM tStates s JOIN tTimes t USING(StateID) JOIN tSelectedStates USING(StateID) "
                        "WHERE s.Name = 'کوهپایه'"),
        "1");
}

// The second way: a city by its latitude and longitude, typed in Persian digits with the Persian
// separator or in Latin ones with a comma. Its page shows the engine's times for its place, after
// a restart too.
TEST_F(NewCityControllerTest, ACityByCoordinatesIsSavedWithItsPlaceAndShowsItsOwnTimes)
{
    openForm();
    typeName("کوهپایه", true);
    chooseProvince("اصفهان");
    // Both spellings must come out as plain decimals: these digits and separator as 32.71, and the
    // Latin ones with a comma as 52.44.
    typeCoordinate(0, "۳۲٫۷۱");
    typeCoordinate(1, "52,44");
    moveSlider(0, 5); // offsets beside coordinates are not used
    tapSave();
    EXPECT_EQ(host.listNavigation().topViewController(), &host.list());

    std::string id = city("StateID");
    EXPECT_EQ(city("Name || ParentID || IsCenter"), "کوهپایه40");
    EXPECT_EQ(db.scalar("SELECT Latitude || ',' || Longitude FROM tCoordinates WHERE StateID = " + id), "32.71,52.44");
    // Despite the slider moved to 5 there is no row of offsets: a city with coordinates gets its
    // times from its place.
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM tTimes WHERE StateID = " + id), "0");
    EXPECT_EQ(db.scalar("SELECT Ordering FROM tSelectedStates WHERE StateID = " + id), "2");
    EXPECT_EQ(host.rowTexts(*host.list().tbl())[1], "کوهپایه (اصفهان)");

    DateTimePersian today;
    // The expected times are worked out straight from the engine, for today's Persian date and the
    // same coordinates, so the test holds on whatever day it runs.
    auto clock = PrayerTimes::day({ today.year(), today.month(), today.day() }, 32.71, 52.44);
    ASSERT_TRUE(clock);
    for (bool restarted : { false, true }) {
        SCOPED_TRACE(restarted ? "after a restart" : "at once");
        if (restarted)
            MyDB::reset();
        MainViewController mainScreen;
        mainScreen.view();
        mainScreen.updateDataSource();
        const std::vector<CityDay>& pages = mainScreen.datasource();
        ASSERT_EQ(pages.size(), 2u);
        // The new city is last in the selection, with Ordering 2, yet its page comes first.
        EXPECT_EQ(pages[0].name, "کوهپایه");
        // Eight times are compared; timeText counts them from 1, the engine's array from 0.
        for (int k = 0; k < 8; ++k)
            EXPECT_EQ(test::timeText(pages[0], k + 1), (*clock)[static_cast<std::size_t>(k)]) << k;
    }
}

// Coordinates that do not give a place in Iran are said, and nothing is saved.
TEST_F(NewCityControllerTest, CoordinatesOffTheEarthAreRefusedWithAMessage)
{
    struct Case {
        const char* latitude;
        const char* longitude;
        const char* message;
    };
    // Latitude out of range, longitude out of range, longitude left empty, and a latitude in
    // words. Each names the field at fault, and the range message differs from the one about how
    // to write a number.
    const Case cases[] = {
        { "۹۵", "۵۱", "عرض جغرافیایی میان ۹۰− (جنوب) و ۹۰ (شمال) درجه است" },
        { "35", "190", "طول جغرافیایی میان ۱۸۰− (غرب) و ۱۸۰ (شرق) درجه است" },
        { "35", "", "طول جغرافیایی را به درجهٔ اعشاری بنویسید، مانند ۵۱٫۳۹" },
        { "سی و پنج", "51", "عرض جغرافیایی را به درجهٔ اعشاری بنویسید، مانند ۳۵٫۶۹" },
    };
    std::string before = others() + db.scalar("SELECT COUNT(*) FROM tStates");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        auto& form = openForm();
        typeName("کوهپایه", true);
        chooseProvince("اصفهان");
        typeCoordinate(0, c.latitude);
        // For the empty case the field is never touched, as when a user forgets it.
        if (*c.longitude)
            typeCoordinate(1, c.longitude);
        tapSave();
        ui::AlertView* alert = host.window().visibleAlert();
        ASSERT_NE(alert, nullptr);
        EXPECT_EQ(alert->message(), c.message);
        EXPECT_EQ(alert->cancelButtonTitle(), Alerts::ok);
        EXPECT_EQ(host.top<NewCityController>(), &form);
        EXPECT_EQ(others() + db.scalar("SELECT COUNT(*) FROM tStates"), before);
        // The message has to be closed before the modal screens are dismissed, so that the next
        // round finds no alert in its way.
        host.driver().tap(alert->convertToWindow(alert->buttonFrame().center()));
        host.driver().settle();
        EXPECT_EQ(host.window().visibleAlert(), nullptr);
        host.root().dismissModalViewControllerAnimated(false);
        host.driver().settle();
    }
}


// With the gazetteer beside the database, as the program ships it.
class NewCityAbroadTest : public NewCityControllerTest {
protected:
    // The base fixture is already built here, so the database's resource directory exists. The
    // file must be in place before a form looks up coordinates. The copy throws if the source is
    // missing or the target already exists, which fails the test at once.
    NewCityAbroadTest()
    {
        std::filesystem::copy_file(std::filesystem::path(TAMRIL_TEST_RESOURCES_DIR) / "Places",
            db.resourcesDirectory() / "Places");
    }
};

// A place abroad is of its country, not of a province, and on the clock of the nearest place,
// which the zone row shows; inside Iran the province is still asked for and the clock is Iran's.
TEST_F(NewCityAbroadTest, ACityAbroadNeedsNoProvinceAndShowsTheClockItWillGet)
{
    auto& form = openForm();
    typeName("خانه", true);
    // These two give a point inside Iran, in Latin digits and then in Persian ones; the zone is
    // filled in from them without being asked for.
    typeCoordinate(0, "32.71");
    typeCoordinate(1, "۵۲٫۴۴");
    EXPECT_FALSE(form.abroad());
    EXPECT_EQ(cell({ 2, 2 }).detailTextLabel().text(), "Asia/Tehran");
    EXPECT_EQ(cell({ 2, 2 }).accessoryType(), ui::CellAccessory::None);
    EXPECT_FALSE(saveButton().isEnabled()) << "in Iran a province is needed";
    // The row has no disclosure arrow, and tapping it must open nothing.
    host.tapRow(*form.tbl(), { 2, 2 });
    EXPECT_EQ(host.top<NewCityController>(), &form) << "Iran's clock is not chosen";

    // Typed over: five letters each.
    for (int row : { 0, 1 }) {
        host.driver().tap(coordinateField(row));
        for (int i = 0; i < 5; ++i)
            host.driver().backspace();
        host.driver().type(row == 0 ? "43.65" : "-79.38");
        host.driver().pressReturn();
    }
    // The texts are kept as typed, with the minus sign of a western longitude.
    EXPECT_EQ(form.latitudeText() + "|" + form.longitudeText(), "43.65|-79.38");
    EXPECT_TRUE(form.abroad());
    EXPECT_EQ(form.zone(), "America/Toronto");
    EXPECT_EQ(cell({ 2, 2 }).detailTextLabel().text(), "America/Toronto");
    EXPECT_EQ(cell({ 2, 2 }).accessoryType(), ui::CellAccessory::DisclosureIndicator);
    EXPECT_EQ(cell({ 0, 1 }).textLabel().text(), NewCityController::countryTitle);
    EXPECT_EQ(cell({ 0, 1 }).detailTextLabel().text(), "کانادا");
    EXPECT_EQ(cell({ 0, 1 }).accessoryType(), ui::CellAccessory::None);
    // The name was committed at the start and no province was chosen at any time; the country
    // found from the coordinates is enough to enable save.
    EXPECT_TRUE(saveButton().isEnabled());
    tapSave();
    EXPECT_EQ(host.listNavigation().topViewController(), &host.list());
    std::string id = city("StateID");
    // A city abroad is stored with 0 for its province; its country and zone go beside the
    // coordinates.
    EXPECT_EQ(city("Name || '|' || ParentID"), "خانه|0");
    EXPECT_EQ(db.scalar("SELECT Zone || '|' || Country FROM tCoordinates WHERE StateID = " + id), "America/Toronto|CA");
}

// The zone row opens the zones, the nearest places' first; the one chosen is shown and saved,
// also through «ذخیره شود؟», and a province chosen before the coordinates is not kept.
TEST_F(NewCityAbroadTest, TheZoneOfACityAbroadCanBeChosenAndIsSaved)
{
    auto& form = openForm();
    typeName("خانه", true);
    // Chosen first on purpose: the coordinates then place the city abroad, and the saved parent
    // must be 0, not 4.
    chooseProvince("اصفهان");
    typeCoordinate(0, "52.52");
    typeCoordinate(1, "13.40");
    ASSERT_EQ(form.zone(), "Europe/Berlin");
    host.tapRow(*form.tbl(), { 2, 2 });
    auto* zones = host.top<ZoneController>();
    ASSERT_NE(zones, nullptr);
    EXPECT_EQ(zones->navigationItem().title(), ZoneController::title);
    ASSERT_FALSE(zones->nearby().empty());
    EXPECT_EQ(zones->nearby().front(), "Europe/Berlin");
    EXPECT_EQ(host.rowTexts(*zones->tbl()).front(), "Europe/Berlin");
    // The full list offered under the nearby zones: sorted, and holding real zones only, without
    // old aliases or fixed offsets such as Etc/GMT+5.
    const auto& all = ZoneController::canonicalZones();
    EXPECT_GT(all.size(), 300u);
    EXPECT_TRUE(std::is_sorted(all.begin(), all.end()));
    for (const char* alias : { "US/Eastern", "EST5EDT", "Etc/GMT+5" })
        EXPECT_EQ(std::find(all.begin(), all.end(), alias), all.end()) << alias;
    auto vienna = std::find(all.begin(), all.end(), "Europe/Vienna");
    ASSERT_NE(vienna, all.end());
    // Section 0 lists the nearby zones and section 1 all of them, so the row is the zone's index
    // in the sorted list.
    const ui::IndexPath viennaRow { 1, static_cast<int>(vienna - all.begin()) };
    EXPECT_EQ(zones->view().frame().height, 416) << "over the tab bar, as the form is";
    host.tapRow(*zones->tbl(), viennaRow);
    EXPECT_EQ(host.top<NewCityController>(), &form);
    EXPECT_EQ(form.zone(), "Europe/Vienna");
    EXPECT_EQ(cell({ 2, 2 }).detailTextLabel().text(), "Europe/Vienna");

    host.driver().press(ui::Key::Escape);
    host.driver().settle();
    ui::AlertView* asked = host.window().visibleAlert();
    ASSERT_NE(asked, nullptr);
    EXPECT_EQ(asked->title(), Alerts::saveQuestion);
    host.driver().press(ui::Key::Return); // save
    host.driver().settle();
    EXPECT_NE(host.top<SelectionController>(), nullptr);
    std::string id = city("StateID");
    EXPECT_EQ(city("Name || '|' || ParentID"), "خانه|0");
    // Choosing another zone changes only the clock: the country still comes from the coordinates,
    // so Vienna's zone is saved with DE.
    EXPECT_EQ(db.scalar("SELECT Zone || '|' || Country FROM tCoordinates WHERE StateID = " + id), "Europe/Vienna|DE");
}

}
}
