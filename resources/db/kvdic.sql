-- MET dictionary "kvdic.db3": activity groups and activities with their MET values (2011
-- Compendium of Physical Activities). Names here are English; the strings database of each
-- interface language carries the names shown.

-- Activity groups; code is the two-digit group number (the first two digits of its items),
-- kept as text so that ordering by code is numeric order.
CREATE TABLE metgrp (
    code TEXT PRIMARY KEY,
    name TEXT,
    fit  INTEGER DEFAULT 0
);

-- Activities by five-digit code. A speed variant names its top-level activity in parent
-- and the speed in km/h from which it applies; top-level activities have an empty parent.
CREATE TABLE metitem (
    code   TEXT PRIMARY KEY,
    met    REAL NOT NULL,
    fit    INTEGER DEFAULT 0,
    parent TEXT NOT NULL DEFAULT '',
    speed  REAL DEFAULT 0
);
CREATE INDEX metitem_parent ON metitem (parent, speed);
