// Addresses of stores: what is one, what it says of itself, and that nothing secret is repeated.
#include "HostileUrls.h"

#include "platform/store/StoreUrl.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

using namespace orvo::store;
using namespace orvo::store::test;

class TestStoreUrl : public QObject {
    Q_OBJECT
private slots:
    void filesAreNamedInSeveralWays_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("isPath");
        const QString here = QDir::currentPath() + "/";
        QTest::newRow("/data/orvo.db") << "/data/orvo.db" << true;
        QTest::newRow("orvo.db") << here + "orvo.db" << true;
        QTest::newRow("./a:b@c=d.db") << here + "./a:b@c=d.db" << true;
        QTest::newRow("/a b?mode=ro#%20:@.db") << "/a b?mode=ro#%20:@.db" << true;
        QTest::newRow("имя.db") << here + "имя.db" << true;
        QTest::newRow("sqlite:///data/orvo.db") << "/data/orvo.db" << false;
        QTest::newRow("sqlite:/data/orvo.db") << "/data/orvo.db" << false;
        QTest::newRow("sqlite:orvo.db") << here + "orvo.db" << false;
        QTest::newRow("sqlite:../orvo.db") << here + "../orvo.db" << false;
    }

    void filesAreNamedInSeveralWays() {
        QFETCH(QString, file);
        QFETCH(bool, isPath);
        StoreUrl url;
        const Status status = url.parse(QTest::currentDataTag());
        QVERIFY2(status.ok(), status.text.c_str());
        QCOMPARE(QString::fromStdString(url.file()), file);
        QCOMPARE(QString::fromStdString(url.displayName()), "sqlite://" + file);
        QCOMPARE(url.isPath(), isPath);
        // Both are addresses of the same file.
        for (const std::string& text : {url.text(), url.displayName()}) {
            StoreUrl again;
            QVERIFY(again.parse(text).ok());
            QCOMPARE(again.file(), url.file());
        }
    }

    void serversAreNamedAsLibpqTakesThem_data() {
        QTest::addColumn<QString>("display");
        const auto add = [](const char* text, const char* display) {
            QTest::newRow(text) << QString(display);
        };
        add("postgresql://host/db", "postgresql://host/db");
        add("postgres://host/db", "postgresql://host/db");
        add("postgresql://me:geheim@host:5433/db", "postgresql://me@host:5433/db");
        add("postgresql://me:a%40b%2Fc@host/db", "postgresql://me@host/db");
        add("postgresql://me@a:1,b:2/db?sslmode=require", "postgresql://me@a:1,b:2/db");
        add("postgresql://[::1]:5433/db", "postgresql://[::1]:5433/db");
        add("postgresql:///db?host=/run/postgresql&port=1&password=geheim",
            "postgresql:///db?host=/run/postgresql&port=1");
        add("postgresql://host/db?user=me&password=geheim", "postgresql://me@host/db");
        add("postgresql://%2Frun%2Fpg/db", "postgresql:///db?host=/run/pg");
    }

    void serversAreNamedAsLibpqTakesThem() {
        QFETCH(QString, display);
        StoreUrl url;
        const Status status = url.parse(QTest::currentDataTag());
        QVERIFY2(status.ok(), status.text.c_str());
        QCOMPARE(QString::fromStdString(url.text()), QString(QTest::currentDataTag()));
        QCOMPARE(QString::fromStdString(url.displayName()), display);
        QVERIFY(url.file().empty() && !url.isPath());
        StoreUrl again;
        QVERIFY(again.parse(url.displayName()).ok());
        QCOMPARE(again.displayName(), url.displayName());
    }

    void whatIsNoAddressIsRefusedByItsSchemeAlone_data() {
        QTest::addColumn<QString>("scheme");
        QTest::newRow("mysql://host/db") << "mysql";
        QTest::newRow("http://x") << "http";
        QTest::newRow("//host/db") << "";
        QTest::newRow("host=x") << "";
        QTest::newRow("me@host") << "";
        QTest::newRow("C:\\orvo.db") << "";
        QTest::newRow("sqlite:") << "sqlite";
        QTest::newRow("sqlite://") << "sqlite";
        QTest::newRow("sqlite://host/file.db") << "sqlite";
        QTest::newRow("postgresql:") << "PostgreSQL";
        QTest::newRow("postgres:host") << "PostgreSQL";
        QTest::newRow("") << "";
    }

    void whatIsNoAddressIsRefusedByItsSchemeAlone() {
        QFETCH(QString, scheme);
        StoreUrl url;
        const Status status = url.parse(QTest::currentDataTag());
        QCOMPARE(status.code, int(BadArguments));
        const QString text = QString::fromStdString(status.text);
        QVERIFY2(text.contains(scheme) && !text.contains('\n'), qPrintable(text));
        for (const char* part : {"host/db", "file.db", "me@", "host=", "C:"})
            QVERIFY2(!text.contains(part), qPrintable(text));
    }

    void aRefusedTextLeavesTheAddressAsItWas() {
        StoreUrl url;
        QVERIFY(url.parse("/data/orvo.db").ok());
        QVERIFY(!url.parse("me@host").ok());
        QCOMPARE(url.file(), std::string("/data/orvo.db"));
    }

    void noPasswordIsRepeated_data() {
        QTest::addColumn<QByteArray>("url");
        for (const char* url : hostileUrls)
            QTest::newRow(url) << QByteArray(url);
    }

    void noPasswordIsRepeated() {
        QFETCH(QByteArray, url);
        const QTemporaryDir directory;
        const QString old = QDir::currentPath();
        QVERIFY(QDir::setCurrent(directory.path()));
        const std::string text = url.toStdString();
        StoreUrl address;
        Status status = address.parse(text);
        std::string said = status.text + address.displayName();
        if (status.ok()) // an address like others: but no server is there
            QVERIFY(!orvo::store::open(text, {"x", true}, &status));
        said += status.text;
        for (const char* part : secretParts)
            QVERIFY2(said.find(part) == std::string::npos, said.c_str());
        QVERIFY(QDir(directory.path()).isEmpty());
        QVERIFY(QDir::setCurrent(old));
    }

    void wordsOfMessagesLoseTheirCredentials_data() {
        QTest::addColumn<QString>("clean");
        const auto add = [](const char* text, const char* clean) {
            QTest::newRow(text) << QString::fromUtf8(clean);
        };
        add("неизвестное действие «postgresql://me:geheim@h/db»",
            "неизвестное действие «postgresql://me:***@h/db»");
        add("«postgresql://me:ge heim@h/db»: нет", "«postgresql://me:***@h/db»: нет");
        add("//me:a@b@h x", "//me:***@h x");
        add("лишний аргумент me:geheim@h", "лишний аргумент me:***@h");
        add("host=h password=geheim user=x", "host=h password=*** user=x");
        add("password='a b' user=x", "password=*** user=x");
        add("«postgresql://me:geheim/db»", "«postgresql://me:***/db»");
        add("?Password=geheim", "?Password=***");
        add("?password=geheim&user=x", "?password=***&user=x");
        add("postgresql://me@h:5432/db", "postgresql://me@h:5432/db");
        add("postgresql://h:5432,i:5433/db", "postgresql://h:5432,i:5433/db");
        add("файл //srv/a:b не найден", "файл //srv/a:b не найден");
        add("", "");
    }

    void wordsOfMessagesLoseTheirCredentials() {
        QFETCH(QString, clean);
        QCOMPARE(QString::fromStdString(withoutCredentials(QTest::currentDataTag())), clean);
    }
};

QTEST_GUILESS_MAIN(TestStoreUrl)
#include "tst_store_url.moc"
