// The command line and its defaults.
#include "apps/client/KnownModules.h"
#include "apps/client/Options.h"
#include "apps/language/Language.h"
#include "frame/Vocabulary.h"
#include "platform/store/Schema.h"

#include <QDir>
#include <QtTest>

using namespace orvo::app;

class TestOptions : public QObject {
    Q_OBJECT
    static bool parse(const QStringList& arguments, Options* options, QString* error) {
        return parseOptions(QStringList("orvo-client") + arguments, options, error);
    }

private slots:
    void init() {
        qputenv("XDG_DATA_HOME", "/data");
        qputenv("USER", "ivanov");
    }

    void defaultsComeFromTheEnvironment() {
        Options options;
        QString error;
        QVERIFY(parse({}, &options, &error));
        QCOMPARE(options.store, QString("/data/orvo/orvo.db"));
        QCOMPARE(options.workDir, QDir("/data/orvo").filePath("work") + QDir::separator());
        QCOMPARE(options.login, QString("ivanov"));
        QCOMPARE(options.modules, QStringList({"Menu", "Resources"}));
        QVERIFY(options.screenshot.isEmpty());
        qunsetenv("XDG_DATA_HOME");
        QVERIFY(parse({}, &options, &error));
        QCOMPARE(options.store, QDir::homePath() + "/.local/share/orvo/orvo.db");
        qputenv("XDG_DATA_HOME", "relative"); // to be ignored
        QVERIFY(parse({}, &options, &error));
        QCOMPARE(options.store, QDir::homePath() + "/.local/share/orvo/orvo.db");
        qunsetenv("USER");
        QVERIFY(parse({}, &options, &error));
        QVERIFY(!options.login.isEmpty());
    }

    void everyOptionIsTaken() {
        Options options;
        QString error;
        QVERIFY(parse({"--store", "postgresql:///orvo", "--login=Пётр", "--work-dir", "/w/",
                       "--module", "resources", "--module", "RESOURCES", "--screenshot", "/a.png"},
                      &options, &error));
        QCOMPARE(options.store, QString("postgresql:///orvo"));
        QCOMPARE(options.login, QString("Пётр"));
        QCOMPARE(options.workDir, QString("/w/"));
        QCOMPARE(options.modules, QStringList("Resources"));
        QCOMPARE(options.screenshot, QString("/a.png"));
        QVERIFY(parse({"--store", "here.db"}, &options, &error));
        QCOMPARE(options.store, QDir::currentPath() + "/here.db");
        QVERIFY(parse({"--help"}, &options, &error) && options.help);
        QVERIFY(parse({"-v"}, &options, &error) && options.version);
        for (const char* name : {"--store", "--login", "--work-dir", "--module", "--screenshot"})
            QVERIFY(helpText().contains(name));
    }

    void theModulesThereAreAreNamedByHelpAndError() {
        Options options;
        QString error;
        const QString all = moduleNames().join('|');
        QVERIFY(helpText().contains("--module " + all + ']'));
        QVERIFY(helpText().contains(all + ": открыть этот модуль"));
        QVERIFY(!parse({"--module", "Меню"}, &options, &error));
        QCOMPARE(error, "Модуля «Меню» нет среди " + moduleNames().join(", ") + '.');
        for (const char* shell : {"bash", "fish", "zsh"})
            for (const QString& name : moduleNames())
                QVERIFY2(completionText(shell).contains(name), shell);
    }

    void everyTableThatIsEditedHasItsEditorAlsoBesideAThird() {
        KnownModules more = knownModules();
        more.insert(more.begin(), {"Before", "", "", {}});
        more.push_back({"Users", "", "", {orvo::table::Users}});
        QCOMPARE(moduleShowing("Users"), QString());
        QCOMPARE(moduleShowing("Users", more), QString("Users"));
        for (const orvo::store::TableDef& table : orvo::store::tables()) {
            const QString name = table.name;
            if (name == "Users" || name == "MenuFileExt" || name == "MenuResourceFile")
                continue; // no editor has rows of these
            QVERIFY2(!moduleShowing(name).isEmpty(), table.name);
            QCOMPARE(moduleShowing(name, more), moduleShowing(name));
        }
        QCOMPARE(moduleShowing("Menu"), QString("Menu"));
        QCOMPARE(moduleShowing("MenuResourceFolder"), QString("Resources"));
    }

    void theLastLanguageCounts() {
        const auto given = [](const QStringList& options) {
            return orvo::language::given(QStringList("orvo-admin") + options);
        };
        QCOMPARE(given({"--lang", "en", "check", "--lang=de"}), QString("de"));
        QCOMPARE(given({"--lang=de", "--lang", "en", "--", "--lang", "ru"}), QString("en"));
        QCOMPARE(given({"check", "en"}), QString());
    }

    void eachStoreHasAWorkDirectoryOfItsOwn() {
        Options options;
        QString error;
        QStringList all;
        for (const char* store : {"/a/plant.db", "/b/plant.db", "postgresql://x@db/orvo?port=1",
                                  "postgresql://x@db2/orvo", "sqlite:///a/.."}) {
            QVERIFY(parse({"--store", store}, &options, &error));
            QVERIFY(!all.contains(options.workDir));
            QVERIFY(options.workDir.startsWith(usualWorkDir(ownStore()).chopped(1) + "-"));
            QCOMPARE(QDir::cleanPath(options.workDir) + "/", options.workDir);
            QCOMPARE(usualWorkDir(options.store), options.workDir);
            all << options.workDir;
        }
        QVERIFY(all[0].contains("-plant.db-"));
        QVERIFY(all[2].contains("-orvo-"));
        QVERIFY(parse({"--store", "postgresql://x:secret@db2/orvo"}, &options, &error));
        QCOMPARE(options.workDir, all[3]);
        QVERIFY(parse({"--store", ownStore()}, &options, &error));
        QCOMPARE(options.workDir, usualWorkDir(ownStore()));
    }

    void anOperatorsDesktopComesWithoutEditors() {
        Options options;
        QString error;
        QVERIFY(
            parse({"--desktop", "Участок / КС-3", "--kiosk", "--modules", "/a", "--modules", "b"},
                  &options, &error));
        QCOMPARE(options.desktop, QString("Участок / КС-3"));
        QVERIFY(options.isKiosk);
        QCOMPARE(options.modules, QStringList());
        QCOMPARE(options.moduleDirs, QStringList({"/a", QDir::currentPath() + "/b"}));
        Options further;
        QVERIFY(parse({"--modules", "/a", "--module", "JournalEvents", "--module", "menu"},
                      &further, &error));
        QCOMPARE(further.modules, QStringList({"JournalEvents", "Menu"}));
    }

    void anAddressIsNoPathBelowTheCurrentDirectory() {
        Options options;
        QString error;
        for (const char* url : {"sqlite:/data/a.db", "sqlite:a.db", "sqlite:///data/a.db"}) {
            QVERIFY(parse({"--store", url}, &options, &error));
            QCOMPARE(options.store, QString(url));
        }
        QVERIFY(parse({"--store", "./sqlite:a.db"}, &options, &error));
        QCOMPARE(options.store, QDir::currentPath() + "/sqlite:a.db");
    }

    void errorsAreOneLine_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("unknown option") << QStringList("--stor");
        QTest::newRow("argument") << QStringList("file.db");
        QTest::newRow("no value") << QStringList("--store");
        QTest::newRow("empty value") << QStringList("--login=");
        QTest::newRow("unknown module") << QStringList({"--module", "Меню"});
        QTest::newRow("a kiosk of nothing") << QStringList("--kiosk");
        QTest::newRow("a desktop and an editor")
            << QStringList({"--desktop", "d", "--module", "Menu"});
        QTest::newRow("value where none is") << QStringList("--help=yes");
    }
    void errorsAreOneLine() {
        QFETCH(QStringList, arguments);
        Options options;
        QString error;
        QVERIFY(!parse(arguments, &options, &error));
        QVERIFY(!error.isEmpty());
        QVERIFY(!error.contains('\n'));
    }

    void withoutADisplayItSaysSo() {
        const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
        QVERIFY(displayProblem().isEmpty());
        qunsetenv("QT_QPA_PLATFORM");
        qunsetenv("DISPLAY");
        qunsetenv("WAYLAND_DISPLAY");
        QVERIFY(displayProblem().contains("DISPLAY"));
        qputenv("DISPLAY", ":77");
        QVERIFY(displayProblem().isEmpty());
        qputenv("QT_QPA_PLATFORM", platform);
    }
};

QTEST_MAIN(TestOptions)
#include "tst_options.moc"
