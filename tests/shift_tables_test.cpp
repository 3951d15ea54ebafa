// -h and -s: shift tables read from a file.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "harness.h"

TEST(ShiftTables, MoveEachEventByTheRuleAtItsStart) {
    struct Case {
        const char* option;
        const char* expected_file;
        const char* title;
    };
    const Case cases[] = {
        {"-h", "basic.hard.ass", "Используемые сдвиги (жёсткие):\n"},
        {"-s", "basic.soft.ass", "Используемые сдвиги (плавные):\n"},
    };
    for (const Case& c : cases) {
        Folder folder;
        Outcome outcome = run_vaxlim({fixtures + "/basic.ass", folder / "out.ass", c.option + fixtures + "/table-a.txt"});
        EXPECT_EQ(outcome.console, "\nВходной файл '" + fixtures + "/basic.ass'\nВыходной файл '" + (folder / "out.ass") +
                                       "'\n" + c.title + "00: 0:01:00.00 - 0:01:02.00\n01: 0:02:00.00 - 0:02:06.00\n")
            << c.option;
        EXPECT_EQ(read_file(folder / "out.ass"), fixture(c.expected_file)) << c.option;
        EXPECT_EQ(outcome.status, exit_finished) << c.option;
    }
}

TEST(ShiftTables, ATableWithoutPointsRunsWithoutShift) {
    Folder folder;
    write_file(folder / "table.txt", "\r\n  \r\n");
    Outcome outcome = run_vaxlim({fixtures + "/basic.ass", folder / "out.ass", "-s" + (folder / "table.txt")});
    EXPECT_EQ(outcome.console, summary(fixtures + "/basic.ass", folder / "out.ass", "+0:00:00.00"));
    EXPECT_EQ(read_file(folder / "out.ass"), fixture("basic.zero.ass"));
    EXPECT_EQ(outcome.status, exit_finished);
}

TEST(ShiftTables, ListFiftyPointsAndWarnOfTheRest) {
    Folder folder;
    std::string table;
    for (int i = 0; i < 60; ++i) table += "0:" + std::string(i < 10 ? "0" : "") + std::to_string(i) + ":00.00 - 0:00:00.00\n";
    write_file(folder / "table.txt", table);
    Outcome outcome = run_vaxlim({fixtures + "/basic.ass", folder / "out.ass", "-h" + (folder / "table.txt")});
    std::string listing;
    for (int i = 0; i < 50; ++i) {
        char row[40];
        std::snprintf(row, sizeof row, "%02d: 0:%02d:00.00 - 0:00:00.00\n", i, i);
        listing += row;
    }
    EXPECT_EQ(outcome.console, "\nВходной файл '" + fixtures + "/basic.ass'\nВыходной файл '" + (folder / "out.ass") +
                                   "'\nИспользуемые сдвиги (жёсткие):\n" + listing + "Предупреждение: в DIF-файле '" +
                                   (folder / "table.txt") + "' больше 50 строк, строки после 50-й не прочитаны\n");
    EXPECT_EQ(outcome.status, exit_finished);
}

TEST(ShiftTables, ABadTableEndsTheRunBeforeAnyScriptIsOpened) {
    struct Case {
        const char* content;  // null: no such file
        const char* message;  // the table's name goes after its first part
        const char* rest;
    };
    const Case cases[] = {
        {nullptr, "Ошибка открытия DIF-файла '", "'\nПричина: нет такого файла или папки\n"},
        {"0:01:00.00 - 0:01:02.00\nsee the notes\n", "Ошибка в DIF-файле '",
         "', строка 2: нужен вид h:mm:ss.tt - h:mm:ss.tt\n"},
        {"0:02:00.00 - 0:02:06.00\n\n0:01:00.00 - 0:01:02.00\n", "Ошибка в DIF-файле '",
         "', строка 3: время \"было\" меньше, чем в строке выше\n"},
    };
    for (const Case& c : cases) {
        Folder folder;
        if (c.content) write_file(folder / "table.txt", c.content);
        Outcome outcome = run_vaxlim({folder / "missing.ass", folder / "out.ass", "-s" + (folder / "table.txt")});
        EXPECT_EQ(outcome.console, c.message + (folder / "table.txt") + c.rest);
        EXPECT_EQ(outcome.status, exit_error);
        EXPECT_FALSE(exists(folder / "out.ass"));
    }
}
