// The window's test classes register themselves by name.
#pragma once

#include <QObject>
#include <QTest>

#include <functional>
#include <memory>
#include <string>
#include <vector>

struct TTestklasse {
    std::string Navn;
    std::function<std::unique_ptr<QObject>()> Lag;
};

std::vector<TTestklasse>& Testklasser();

#define KJERNFIN_TESTKLASSE(Klasse)                                                     \
    static const bool Klasse##_registrert = [] {                                       \
        Testklasser().push_back({#Klasse, [] { return std::make_unique<Klasse>(); }}); \
        return true;                                                                   \
    }()
