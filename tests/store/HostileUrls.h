// HostileUrls.h: addresses of stores with a password where none is expected, or mistyped around it.
#ifndef ORVO_TESTS_STORE_HOSTILEURLS_H
#define ORVO_TESTS_STORE_HOSTILEURLS_H

namespace orvo::store::test {

/// The password of all of them, and parts of it that no message may hold either.
inline constexpr const char* secretParts[] = {"geheim", "heim"};

/// No server answers at any of them.
inline constexpr const char* hostileUrls[] = {
    "host=localhost port=1 user=me password=geheim",
    "host=localhost password='geheim' dbname=orvo",
    "password=geheim",
    "//me:geheim@localhost:1/orvo",
    "me:geheim@localhost:1/orvo",
    "me:geheim@localhost",
    "postgres:me:geheim@localhost:1/orvo",
    "postgresql:me:geheim@localhost:1/orvo",
    "postgresql:/me:geheim@localhost:1/orvo",
    "postgresql//me:geheim@localhost:1/orvo",
    "postgresql://me:ge@geheim@localhost:1/orvo",
    "postgresql://me:ge/geheim@localhost:1/orvo",
    "postgresql://me:12/geheim@localhost:1/orvo",
    "postgresql://me:ge heim@localhost:1/orvo",
    "postgresql://me:geheim@localhost:1/or vo",
    "postgresql://me:geheim@localhost:1/orvo password=geheim",
    "postgresql://me:geheim/orvo",
    "postgresql://localhost:1/orvo?password=geheim=geheim",
    "postgresql://localhost:1/orvo?Password=geheim",
    "postgresql://localhost:1/orvo;password=geheim",
    "postgresql://localhost:1/orvo&password=geheim",
    "postgresql://localhost:1/password=geheim",
    "postgresql://localhost;password=geheim/orvo",
    "postgresql://me:geheim@localhost:port/orvo",
    "postgresql://me:geheim@[localhost:1/orvo",
    "postgresql://me:geheim%zz@localhost:1/orvo",
    "postgresql://me:geheim@localhost:1/orvo",
    "postgresql://localhost:1/orvo?user=me&password=geheim",
    "postgresql://me@localhost:1/orvo?sslmode=disable password=geheim",
    "POSTGRESQL://me:geheim@localhost:1/orvo",
    "pgsql://me:geheim@localhost:1/orvo",
    "mysql://me:geheim@localhost/orvo",
    "http://me:geheim@localhost/",
    "sqlite://me:geheim@localhost/orvo.db",
    "sqlite:me:geheim@localhost/orvo.db",
    "sqlite:host=localhost password=geheim",
    " postgresql://me:geheim@localhost:1/orvo",
    "'postgresql://me:geheim@localhost:1/orvo'",
    "postgresql://me:geheim@localhost:1/orvo\n",
};

} // namespace orvo::store::test

#endif
