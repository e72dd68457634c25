// What every kind of store shares, without a database.
#include "platform/store/ChangeRecord.h"
#include "platform/store/FolderTree.h"
#include "platform/store/LoggedValues.h"
#include "platform/store/Names.h"
#include "platform/store/Store.h"

#include "platform/mdx/MdxBuild.h"

#include <QSet>
#include <QtTest>

#include <cmath>

using namespace orvo::store;

class TestStoreCommon : public QObject {
    Q_OBJECT
private slots:
    void tablesStandBeforeWhatLinksToThem();
    void fieldsAreFoundWithoutRegardToCase();
    void unknownUrlsAreRefused_data();
    void unknownUrlsAreRefused();
    void passwordOfAUrlIsNotRepeated();
    void newKeysAreKeysAndDiffer();
    void textsThatTheEditorsCannotTellApartAreTheSame();
    void brokenUtf8IsMended();
    void shownTextIsOneShortLine();
    void plainFileNames();
    void pathsOfFolders();
    void formsBeginBelowTheirTopFolder();
    void deepChainsOfFoldersEnd();
    void jsonBecomesMarkedFields();
    void jsonThatDoesNotFitIsPassedOver();
    void textThatIsNoJsonSetsNothing();
    void valuesAreReadAlikeInEverySpelling_data();
    void valuesAreReadAlikeInEverySpelling();
};

void TestStoreCommon::tablesStandBeforeWhatLinksToThem() {
    QStringList names;
    for (const TableDef& table : tables()) {
        names += table.name;
        QCOMPARE(table.fields[0].name, "KeyLink");
        QCOMPARE(findTable(table.name), &table);
    }
    QCOMPARE(names.size(), 6);
    QVERIFY(names.indexOf("Users") < names.indexOf("MenuResource"));
    QVERIFY(names.indexOf("MenuResourceFolder") < names.indexOf("MenuResource"));
    QVERIFY(names.indexOf("MenuResource") < names.indexOf("Menu"));
    QVERIFY(names.indexOf("MenuFolder") < names.indexOf("Menu"));
    QCOMPARE(findTable("menu"), nullptr);
    QCOMPARE(findTable("MenuResourceFile"), nullptr);
}

void TestStoreCommon::fieldsAreFoundWithoutRegardToCase() {
    const TableDef& table = *findTable("MenuFolder");
    QCOMPARE(table.find("isFolder"), 4);
    QCOMPARE(table.find("IsFolder"), 4);
    QCOMPARE(table.find("isFolde"), -1);
    QCOMPARE(table.find("isFolder "), -1);
    QCOMPARE(table.find(""), -1);
}

void TestStoreCommon::unknownUrlsAreRefused_data() {
    QTest::addColumn<QString>("url");
    for (const char* url : {"", "sqlite:", "sqlite://", "sqlite://host/file.db", "mysql://host/db",
                            "http://x", "postgresql://host/db", "postgres://host/db"})
        QTest::newRow(*url != '\0' ? url : "empty") << QString(url);
}

void TestStoreCommon::unknownUrlsAreRefused() {
    QFETCH(QString, url);
    Status status;
    QVERIFY(!orvo::store::open(url.toStdString(), {"x", true}, &status));
    QVERIFY(!status.ok());
    QVERIFY(!status.text.empty());
    QVERIFY(!orvo::store::open(url.toStdString(), {"x", true}, nullptr));
}

void TestStoreCommon::passwordOfAUrlIsNotRepeated() {
    for (const char* url : {"postgresql://me:geheim@host/db", "other://me:geheim@host/db"}) {
        Status status;
        QVERIFY(!orvo::store::open(url, {}, &status));
        QVERIFY(status.text.find("geheim") == std::string::npos);
    }
}

void TestStoreCommon::newKeysAreKeysAndDiffer() {
    QSet<QByteArray> keys;
    for (int i = 0; i < 1000; ++i) {
        const std::string key = newKey();
        QVERIFY(isKey(key));
        QCOMPARE(key.size(), size_t(32));
        keys.insert(QByteArray::fromStdString(key));
    }
    QCOMPARE(keys.size(), 1000);
    QVERIFY(isKey("a b~!'\""));
    for (const std::string_view bad :
         {std::string_view(""), std::string_view("a\n"), std::string_view("ж"),
          std::string_view("a\0", 2), std::string_view("\x7F")})
        QVERIFY(!isKey(bad));
}

void TestStoreCommon::textsThatTheEditorsCannotTellApartAreTheSame() {
    QVERIFY(sameText("Печь Ё", "пЕЧЬ ё"));
    QVERIFY(sameText("ABC", "abc"));
    QVERIFY(!sameText("е", "ё"));
    QVERIFY(!sameText("a", "a "));
    QVERIFY(sameText("", ""));
    QVERIFY(isShowable("Ёж №1 «x» €"));
    QVERIFY(isShowable(""));
    QVERIFY(!isShowable("日本"));
    QVERIFY(!isShowable("a\xFF"));
    QVERIFY(!isShowable(std::string_view("a\0b", 3)));
}

void TestStoreCommon::brokenUtf8IsMended() {
    QCOMPARE(validUtf8("Ёж€😀"), std::string("Ёж€😀"));
    QCOMPARE(validUtf8("a\xFFz"), std::string("a?z"));
    QCOMPARE(validUtf8("\xD0"), std::string("?"));
    QCOMPARE(validUtf8("\xC0\x80"), std::string("??"));           // overlong
    QCOMPARE(validUtf8("\xE0\x80\x80"), std::string("???"));      // overlong
    QCOMPARE(validUtf8("\xED\xA0\x80"), std::string("???"));      // surrogate
    QCOMPARE(validUtf8("\xF4\x90\x80\x80"), std::string("????")); // past the end
    QCOMPARE(validUtf8("\xF0\x9F\x98"
                       "x"),
             std::string("???x")); // cut off
}

void TestStoreCommon::shownTextIsOneShortLine() {
    QCOMPARE(shown("Ёж"), std::string("\"Ёж\""));
    QCOMPARE(shown("a\nb"), std::string("\"a?b\""));
    QCOMPARE(shown("a\xC2\x9B"
                   "31mb\xC2\xA0"),
             std::string("\"a?31mb\xC2\xA0\""));
    std::string cyrillic;
    for (int i = 0; i < 10000; ++i)
        cyrillic += i % 7 == 0 ? "a" : "ж";
    for (size_t from = 0; from < 8; from += 1) {
        const std::string text = shown(validUtf8(cyrillic.substr(from)));
        QVERIFY(text.size() < 200);
        QCOMPARE(validUtf8(text), text);
    }
}

void TestStoreCommon::plainFileNames() {
    for (const char* good :
         {"a", "...", "Форма 1.ui", ".hidden", "a..b", "~", "-rf", "Р", "x\xC2\xA0"})
        QVERIFY2(isPlainFileName(good), good);
    for (const char* bad : {"", ".", "..", "a/b", "/", "a\\b", "a\tb", "\x7F", "\xC2\x80"})
        QVERIFY2(!isPlainFileName(bad), bad);
    QVERIFY(!isPlainFileName(std::string_view("a\0", 2)));
    QCOMPARE(formName({}), std::string());
    QCOMPARE(formName({"b", "a"}), std::string("a"));
    QCOMPARE(formName({"bb_", "a_", "a"}), std::string("a_"));
}

void TestStoreCommon::pathsOfFolders() {
    const FolderTree tree({{"A", "", "Один"},
                           {"B", "a", "Два"},
                           {"C", "FileResources", "один"},
                           {"D", "C", "два"},
                           {"E", "gone", "сирота"},
                           {"F", "G", "круг"},
                           {"G", "F", "круг"},
                           {"H", "A", "Два/Три"},
                           {"I", "B", "Три"}},
                          Area::Files);
    using Keys = std::vector<std::string>;
    QVERIFY(tree.find("") == Keys{""});
    QVERIFY((tree.find("ОДИН") == Keys{"A", "C"}));
    QVERIFY((tree.find("один/два") == Keys{"B", "D"}));
    QVERIFY((tree.find("один/два/три") == Keys{"I", "H"}));
    QVERIFY(tree.find("сирота").empty());
    QVERIFY(tree.find("круг").empty());
    QVERIFY(tree.find("один/").empty());
    QVERIFY(tree.find("оди").empty());
    QVERIFY(tree.find("одинн").empty());
    QCOMPARE(tree.path("b").value_or("?"), std::string("Один/Два"));
    QCOMPARE(tree.path("").value_or("?"), std::string());
    QCOMPARE(tree.path("FileResources").value_or("?"), std::string());
    QVERIFY(!tree.path("E"));
    QVERIFY(!tree.path("F"));
    QVERIFY(!tree.path("none"));
}

void TestStoreCommon::formsBeginBelowTheirTopFolder() {
    using Keys = std::vector<std::string>;
    const FolderTree tree({{"o", "", "А другие"},
                           {"f", "", "Формы отображения"},
                           {"x", "o", "Цех"},
                           {"y", "f", "Цех"},
                           {"z", "y", "Печь"}},
                          Area::Forms);
    QVERIFY((tree.find("") == Keys{"f", "o"}));
    QVERIFY((tree.find("цех") == Keys{"y", "x"}));
    QVERIFY((tree.find("цех/печь") == Keys{"z"}));
    QCOMPARE(tree.path("z").value_or("?"), std::string("Цех/Печь"));
    QCOMPARE(tree.path("f").value_or("?"), std::string());
    QVERIFY(!tree.path(""));
    const FolderTree none({}, Area::Forms);
    QVERIFY(none.find("").empty());
}

void TestStoreCommon::deepChainsOfFoldersEnd() {
    std::vector<FolderRow> rows;
    for (int i = 0; i < 20000; ++i)
        rows.push_back({std::to_string(i), i == 0 ? "" : std::to_string(i - 1), "c"});
    const FolderTree tree(std::move(rows), Area::Files);
    QVERIFY(tree.path("400"));
    QVERIFY(!tree.path("19999"));
    std::string path;
    for (int i = 0; i < 20000; ++i)
        path += "c/";
    QVERIFY(tree.find(path).empty());
}

namespace {

struct Scratch {
    explicit Scratch(const char* table) : def(*findTable(table)) {
        makeStructure(def, array.array);
        record = MDARecNew(array.array);
    }
    MDRVar value(const char* name) const {
        MDRVar var{};
        MDRGetVal(MDRFldByName(array.array, name), record, &var);
        return var;
    }
    QByteArray text(const char* name) const {
        const MDRVar var = value(name);
        return var.type == MDX_TEXT ? QByteArray(var.value.text.pointer, int(var.value.text.length))
                                    : QByteArray("?");
    }
    /// Names of the fields with the user bit.
    QString marked() const {
        QStringList names;
        for (int i = 0; i < array.array->fieldCount; ++i) {
            uint8_t user = 0;
            MDRIsUser(MDRFldByNum(array.array, i), record, &user);
            if (user != 0)
                names += def.fields[size_t(i)].name;
        }
        return names.join(" ");
    }
    CMDArray array;
    const TableDef& def;
    MDRData* record;
};

} // namespace

void TestStoreCommon::jsonBecomesMarkedFields() {
    Scratch s("Menu");
    QVERIFY(setFromJson(s.def,
                        R"({"KeyLink":"k","caption":"Ёж \"1\"\n","order_":-5,"separator":true,)"
                        R"("oneCopy":0,"parent":null,"params":"a\u0000b"})",
                        s.record));
    QCOMPARE(s.marked(), QString("KeyLink parent caption order_ separator oneCopy params"));
    QCOMPARE(s.text("caption"), QByteArray("\xA8\xE6 \"1\"\n"));
    QCOMPARE(s.text("params"), QByteArray("a"));
    QCOMPARE(s.value("order_").value.integer, -5);
    QCOMPARE(int(s.value("separator").value.boolean), 1);
    QCOMPARE(int(s.value("oneCopy").type), int(MDX_BOOLEAN));
    QVERIFY(s.value("parent").null != 0);

    Scratch date("MenuResource");
    QVERIFY(setFromJson(date.def, R"({"dateTimeEdit":1700000000.1234567})", date.record));
    QVERIFY(date.value("dateTimeEdit").value.date == 1700000000.1234567);
}

void TestStoreCommon::jsonThatDoesNotFitIsPassedOver() {
    Scratch s("Menu");
    QVERIFY(setFromJson(s.def,
                        R"({"nothing":1,"caption":5,"order_":"x","separator":[],"ico":{"a":1},)"
                        R"("oneCopy":"true","params":"ok"})",
                        s.record));
    QCOMPARE(s.marked(), QString("params"));
    Scratch range("Menu");
    QVERIFY(setFromJson(range.def, R"({"order_":3000000000})", range.record));
    QCOMPARE(range.marked(), QString());
}

void TestStoreCommon::textThatIsNoJsonSetsNothing() {
    Scratch s("Menu");
    for (const char* bad :
         {"", "null", "[1]", "{", "{\"caption\":\"a\"", "{\"caption\":\"a\"}}", "\"caption\""}) {
        QVERIFY2(!setFromJson(s.def, bad, s.record), bad);
        QCOMPARE(s.marked(), QString());
    }
    QVERIFY(!setFromJson(s.def, "{}", nullptr));
    QVERIFY(setFromJson(s.def, "{}", s.record));
}

/// A blank in front, which no trigger writes, is for the parser of everything.
void TestStoreCommon::valuesAreReadAlikeInEverySpelling_data() {
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<bool>("quick");
    const auto row = [](const char* name, const char* json, bool quick) {
        QTest::newRow(name) << QByteArray(json) << quick;
    };
    row("all fields",
        R"({"KeyLink":"k","parent":null,"caption":"Ёж \"1\"\n\\","order_":-5,)"
        R"("separator":true,"oneCopy":false,"params":""})",
        true);
    row("empty", "{}", false);
    row("control character", R"({"caption":"a\u001fb\tc"})", true);
    row("zero", R"({"caption":"a\u0000b"})", false);
    row("letter by its number", R"({"caption":"\u0416"})", false);
    row("four bytes", "{\"caption\":\"\xF0\x9F\x98\x80\"}", true);
    row("broken UTF-8", "{\"caption\":\"\xD0\"}", false);
    row("overlong", "{\"caption\":\"\xC0\x80\"}", false);
    row("surrogate", "{\"caption\":\"\xED\xA0\x80\"}", false);
    row("line break", "{\"caption\":\"a\nb\"}", false);
    row("another order", R"({"order_":1,"caption":"a"})", false);
    row("twice", R"({"caption":"a","caption":"b"})", false);
    row("unknown field", R"({"caption":"a","colour":"red","params":"b"})", false);
    row("other case", R"({"Caption":"a"})", false);
    row("nested", R"({"caption":"a","params":{"b":1}})", false);
    row("wrong kinds", R"({"caption":5,"order_":"x","separator":"true","params":true})", true);
    row("numbers", R"({"order_":1e3,"separator":0,"oneCopy":1})", true);
    row("large number", R"({"order_":1e300})", true);
    row("endless number", R"({"order_":1e999})", false);
    row("leading zero", R"({"order_":01})", false);
    row("bare point", R"({"order_":1.})", false);
    row("plus", R"({"order_":+1})", false);
    row("no number", R"({"order_":-inf})", false);
    row("open text", R"({"caption":"a)", false);
    row("open object", R"({"caption":"a")", false);
    row("comma at the end", R"({"caption":"a",})", false);
    row("more behind", R"({"caption":"a"}})", false);
    row("no object", "[1]", false);
    row("nothing", "", false);
}

void TestStoreCommon::valuesAreReadAlikeInEverySpelling() {
    QFETCH(QByteArray, json);
    QFETCH(bool, quick);
    const TableDef& menu = *findTable("Menu");
    const FieldValues values = valuesFromJson(menu, json.toStdString());
    const FieldValues other = valuesFromJson(menu, " " + json.toStdString());
    QVERIFY(std::equal(values.begin(), values.end(), other.begin(), other.end()));
    FieldValues read;
    QCOMPARE(readLoggedValues(menu, json.toStdString(), &read), quick);
    QCOMPARE(read.empty(), values.empty() || !quick);
    const TableDef& resources = *findTable("MenuResource");
    const FieldValues date = valuesFromJson(resources, R"({"dateTimeEdit":1700000000.1234567})");
    QVERIFY(date.at(resources.find("dateTimeEdit")) == Value(1700000000.1234567));
}

QTEST_GUILESS_MAIN(TestStoreCommon)

#include "tst_store_common.moc"
