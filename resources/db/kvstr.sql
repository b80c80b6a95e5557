-- Strings database "kvstr.db3" of one interface language: the names of the built-in records
-- that the localisation pass copies into a user database, the names of the MET dictionary,
-- and the tips of the home screen.

-- Muscle names and short names by muscle id.
CREATE TABLE muscle (
    id   INTEGER PRIMARY KEY,
    name TEXT,
    nic  TEXT
);

-- Names of the built-in exercises.
CREATE TABLE exercise (
    id   INTEGER PRIMARY KEY,
    name TEXT
);

-- Names of the built-in routines.
CREATE TABLE workout (
    id   INTEGER PRIMARY KEY,
    name TEXT
);

-- Titles of the days of the built-in routines.
CREATE TABLE wday (
    wk    INTEGER NOT NULL,
    num   INTEGER NOT NULL,
    descr TEXT,
    PRIMARY KEY (wk, num)
);

-- Names of the MET activity groups (two-digit codes) and activities (five-digit codes).
CREATE TABLE metgrp (
    code TEXT PRIMARY KEY,
    name TEXT
);
CREATE TABLE metitem (
    code TEXT PRIMARY KEY,
    name TEXT
);

-- Tips of the home screen, numbered from 1 without gaps: training tips and motivation tips.
-- Texts may hold <b>, <i> and <br> mark-up.
CREATE TABLE ftip (
    id  INTEGER PRIMARY KEY,
    tip TEXT
);
CREATE TABLE mtip (
    id  INTEGER PRIMARY KEY,
    tip TEXT
);
