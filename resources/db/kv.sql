-- User database "kv.db3" at schema version 79. The application copies this template into a
-- new user file; the built-in library rows come from the tables beside this script.

-- Settings of the user file, one row per name; values are always text.
CREATE TABLE dbprops (
    name  TEXT PRIMARY KEY,
    value TEXT
);
INSERT INTO dbprops (name, value) VALUES ('version', '79');
-- Empty so that the first open copies the names of the interface language.
INSERT INTO dbprops (name, value) VALUES ('lang', '');
-- The measurement list: every measurement without a side or of the left side, in display
-- order (id^canList^canRename^canHide^canMove^visible^name, joined by ~); the custom
-- measurements 21 to 27 start hidden and may be renamed.
INSERT INTO dbprops (name, value) VALUES ('msrinfo',
    '0^1^0^0^1^1^~1^1^0^1^1^1^~2^1^0^1^1^1^~3^1^0^1^1^1^~5^1^0^1^1^1^~7^1^0^1^1^1^~8^1^0^1^1^1^~9^1^0^1^1^1^~10^1^0^1^1^1^~11^1^0^1^1^1^~13^1^0^1^1^1^~15^1^0^1^1^1^~16^1^0^1^1^1^~18^1^0^1^1^1^~19^1^0^1^1^1^~20^1^0^1^1^1^~21^1^1^1^1^0^~22^1^1^1^1^0^~23^1^1^1^1^0^~24^1^1^1^1^0^~25^1^1^1^1^0^~26^1^1^1^1^0^~27^1^1^1^1^0^');
-- Properties that the upgrade ladder creates, so that a new file looks like an upgraded one
-- once opened (the open removes the server password's old row, so a new file has none).
INSERT INTO dbprops (name, value) VALUES ('1rmmaxrep', '10');
INSERT INTO dbprops (name, value)
    SELECT column1, '' FROM (VALUES ('logmailemail'), ('srvlogin'), ('srvemail'),
        ('hrrest'), ('hrresttype'), ('hrmax'), ('hrmaxtype'), ('tdeeact'));

-- Muscle tree: grp is the parent id (0 for a root), ordno the display order.
CREATE TABLE muscle (
    id     INTEGER PRIMARY KEY,
    name   TEXT,
    nic    TEXT,
    grp    INTEGER DEFAULT 0,
    expand INTEGER DEFAULT 0,
    descr  TEXT,
    ordno  INTEGER DEFAULT 0
);

-- Exercise library: built-in ids above 0, custom ids below 0. Columns in write order.
CREATE TABLE exercise (
    id      INTEGER PRIMARY KEY,
    uid     INTEGER DEFAULT 0,
    name    TEXT COLLATE NOCASE,
    names   TEXT,
    type    INTEGER DEFAULT 2,
    tweight INTEGER DEFAULT 0,
    tuse    INTEGER DEFAULT 0,
    tiso    INTEGER DEFAULT 0,
    diff    INTEGER DEFAULT 0,
    media   INTEGER DEFAULT 0,
    price   INTEGER DEFAULT 0,
    logsets INTEGER DEFAULT 0,
    logvals INTEGER DEFAULT 0,
    bdypcnt INTEGER DEFAULT 0,
    wgtx2   INTEGER DEFAULT 0,
    descr   TEXT,
    conf    TEXT
);
CREATE INDEX exercise_uid ON exercise (uid);

-- Muscles an exercise trains: lvl 0 primary, 1 secondary; opt 1 marks a target muscle.
CREATE TABLE exms (
    ex  INTEGER NOT NULL,
    ms  INTEGER NOT NULL,
    lvl INTEGER DEFAULT 0,
    opt INTEGER DEFAULT 0
);
CREATE INDEX exms_ex ON exms (ex, ms);
CREATE INDEX exms_ms ON exms (ms);

-- Goals of an exercise, one row per statistic type (0 to 27); dates are stored local times.
CREATE TABLE exgoal (
    ex       INTEGER NOT NULL,
    msr      INTEGER NOT NULL,
    startval REAL,
    startdt  REAL,
    shortval REAL,
    shortdt  REAL,
    longval  REAL,
    longdt   REAL,
    PRIMARY KEY (ex, msr)
);

-- Pictures of custom exercises in display order, with the digests of their files.
CREATE TABLE expic (
    ex  INTEGER NOT NULL,
    pic INTEGER NOT NULL,
    ord INTEGER DEFAULT 0,
    md5 TEXT,
    PRIMARY KEY (ex, pic)
);

-- Video links of an exercise in display order; url holds the clip id.
CREATE TABLE exmvi (
    ex   INTEGER NOT NULL,
    mvi  INTEGER NOT NULL,
    ord  INTEGER DEFAULT 0,
    kind INTEGER DEFAULT 0,
    url  TEXT,
    PRIMARY KEY (ex, mvi)
);

-- Favourite groups of exercises (group 0 is built in and never stored).
CREATE TABLE exfavgrp (
    id    INTEGER PRIMARY KEY,
    name  TEXT,
    ordno INTEGER DEFAULT 0
);

-- Members of the exercise favourite groups; exnum is the position inside the group.
CREATE TABLE exfav (
    fav   INTEGER NOT NULL,
    ex    INTEGER NOT NULL,
    exnum INTEGER DEFAULT 0
);
CREATE INDEX exfav_fav_ex ON exfav (fav, ex);
CREATE INDEX exfav_ex ON exfav (ex);

-- Favourite groups of routines.
CREATE TABLE wkfavgrp (
    id    INTEGER PRIMARY KEY,
    name  TEXT,
    ordno INTEGER DEFAULT 0
);

-- Members of the routine favourite groups; wknum is the position inside the group.
CREATE TABLE wkfav (
    fav   INTEGER NOT NULL,
    wk    INTEGER NOT NULL,
    wknum INTEGER DEFAULT 0
);
CREATE INDEX wkfav_fav_wk ON wkfav (fav, wk);
CREATE INDEX wkfav_wk ON wkfav (wk);

-- Free notes of the home screen. Ids are never reused: the picture file "gn<id>.jpg" is
-- named by the id.
CREATE TABLE notes (
    id   INTEGER PRIMARY KEY AUTOINCREMENT,
    dt   REAL,
    note TEXT,
    md5  TEXT
);

-- Dated texts of the seven set colours; dt is the stored local midnight of the day set.
CREATE TABLE setcolors (
    dt    REAL NOT NULL,
    color INTEGER NOT NULL,
    descr TEXT,
    PRIMARY KEY (dt, color)
);

-- Logged sessions, one row per session key dt (local midnight plus session number - 1 hours).
CREATE TABLE wklog (
    dt       REAL PRIMARY KEY,
    title    TEXT,
    subtitle TEXT,
    color    INTEGER DEFAULT 0,
    wduid    INTEGER DEFAULT 0,
    sduid    INTEGER DEFAULT 0,
    duid     INTEGER DEFAULT 0,
    tmstart  REAL,
    tmend    REAL,
    ttltm    INTEGER DEFAULT 0,
    metcode  INTEGER DEFAULT 0,
    ttlcal   REAL,
    rem      TEXT,
    hr       TEXT,
    gps      BLOB
);
CREATE INDEX wklog_wduid ON wklog (wduid);
CREATE INDEX wklog_sduid ON wklog (sduid);

-- Logged moves, one row per (dt, movenum); weights figures in kg, distances in dstunit.
-- The 32 columns are in the order the log writes them.
CREATE TABLE exlog (
    dt        REAL NOT NULL,
    movenum   INTEGER NOT NULL,
    supset    INTEGER DEFAULT 0,
    supsetopt INTEGER DEFAULT 0,
    color     INTEGER DEFAULT 0,
    ex        INTEGER NOT NULL,
    orm       REAL,
    ormact    REAL,
    ttlwgt    REAL,
    minwgt    REAL,
    maxwgt    REAL,
    ttlrep    INTEGER,
    minrep    INTEGER,
    maxrep    INTEGER,
    ttldst    REAL,
    mindst    REAL,
    maxdst    REAL,
    ttltm     REAL,
    mintm     REAL,
    maxtm     REAL,
    tmstart   REAL,
    tmend     REAL,
    ttlcal    REAL,
    caltype   INTEGER DEFAULT 0,
    flags     INTEGER DEFAULT 0,
    hravg     INTEGER DEFAULT 0,
    hrmax     INTEGER DEFAULT 0,
    angle     REAL,
    dstunit   INTEGER DEFAULT 0,
    wgtunit   INTEGER DEFAULT 0,
    descr     TEXT,
    links     TEXT,
    PRIMARY KEY (dt, movenum)
);
CREATE INDEX exlog_ex ON exlog (ex, dt);

-- Logged sets, one row per (dt, movenum, setnum); weight in the move's wgtunit.
-- The 17 columns are in the order the log writes them.
CREATE TABLE exlogset (
    dt      REAL NOT NULL,
    movenum INTEGER NOT NULL,
    setnum  INTEGER NOT NULL,
    settype INTEGER DEFAULT 0,
    color   INTEGER DEFAULT 0,
    reps    REAL,
    weight  REAL,
    rest    INTEGER DEFAULT 0,
    dst     REAL,
    tm      REAL,
    cal     REAL,
    caltype INTEGER DEFAULT 0,
    flags   INTEGER DEFAULT 0,
    hravg   INTEGER DEFAULT 0,
    hrmax   INTEGER DEFAULT 0,
    angle   REAL,
    note    TEXT,
    PRIMARY KEY (dt, movenum, setnum)
);

-- Routine tables. Days, moves and sets are kept in key order (WITHOUT ROWID), so that the
-- editor's single-statement renumbering (num = num - 1 above a removed day) visits rows in
-- ascending key order and never meets a row that has not moved yet.

-- Routines: positive ids built in, negative ids custom.
CREATE TABLE workout (
    id         INTEGER PRIMARY KEY,
    uid        INTEGER DEFAULT 0,
    name       TEXT,
    split      INTEGER DEFAULT 0,
    ordno      INTEGER DEFAULT 0,
    equip      INTEGER DEFAULT 0,
    diff       INTEGER DEFAULT 0,
    price      INTEGER DEFAULT 0,
    pstype     INTEGER DEFAULT 0,
    wtype      INTEGER DEFAULT 0,
    wtsets     INTEGER DEFAULT 0,
    wtrepsfrom INTEGER DEFAULT 0,
    wtrepsto   INTEGER DEFAULT 0
);

-- Training days of a routine, numbered 1..n; logs and schedules refer to a day by uid.
CREATE TABLE wday (
    wk      INTEGER NOT NULL,
    num     INTEGER NOT NULL,
    color   INTEGER DEFAULT 0,
    descr   TEXT,
    uid     INTEGER DEFAULT 0,
    rem     TEXT,
    dt      REAL,
    metcode INTEGER DEFAULT 0,
    PRIMARY KEY (wk, num)
) WITHOUT ROWID;
CREATE INDEX wday_uid ON wday (uid);

-- Planned moves of a day, numbered 1..n in display order; ex 0 for a move without an
-- exercise. Columns in write order (readers take every column but dt by position).
CREATE TABLE wmove (
    wk        INTEGER NOT NULL,
    daynum    INTEGER NOT NULL,
    num       INTEGER NOT NULL,
    ex        INTEGER DEFAULT 0,
    supset    INTEGER DEFAULT 0,
    supsetopt INTEGER DEFAULT 0,
    color     INTEGER DEFAULT 0,
    ttlwgt    REAL,
    ttlrep    INTEGER,
    ttldst    REAL,
    ttltm     REAL,
    tmstart   REAL,
    tmend     REAL,
    ttlcal    REAL,
    caltype   INTEGER DEFAULT 0,
    flags     INTEGER DEFAULT 0,
    hravg     INTEGER DEFAULT 0,
    hrmax     INTEGER DEFAULT 0,
    angle     REAL,
    dstunit   INTEGER DEFAULT 0,
    wgtunit   INTEGER DEFAULT 0,
    rem       TEXT,
    dt        REAL,
    PRIMARY KEY (wk, daynum, num)
) WITHOUT ROWID;
CREATE INDEX wmove_ex ON wmove (ex);

-- Planned sets of a move, numbered 1..n. Columns in write order.
CREATE TABLE wset (
    wk      INTEGER NOT NULL,
    daynum  INTEGER NOT NULL,
    movenum INTEGER NOT NULL,
    setnum  INTEGER NOT NULL,
    settype INTEGER DEFAULT 0,
    color   INTEGER DEFAULT 0,
    reps    REAL,
    weight  REAL,
    rest    INTEGER DEFAULT 0,
    dst     REAL,
    tm      REAL,
    cal     REAL,
    caltype INTEGER DEFAULT 0,
    flags   INTEGER DEFAULT 0,
    hravg   INTEGER DEFAULT 0,
    hrmax   INTEGER DEFAULT 0,
    angle   REAL,
    note    TEXT,
    PRIMARY KEY (wk, daynum, movenum, setnum)
) WITHOUT ROWID;

-- The edit copy: the same four tables, holding at most the one routine being edited.

-- Edit copy of the routine header.
CREATE TABLE edt_workout (
    id         INTEGER PRIMARY KEY,
    uid        INTEGER DEFAULT 0,
    name       TEXT,
    split      INTEGER DEFAULT 0,
    ordno      INTEGER DEFAULT 0,
    equip      INTEGER DEFAULT 0,
    diff       INTEGER DEFAULT 0,
    price      INTEGER DEFAULT 0,
    pstype     INTEGER DEFAULT 0,
    wtype      INTEGER DEFAULT 0,
    wtsets     INTEGER DEFAULT 0,
    wtrepsfrom INTEGER DEFAULT 0,
    wtrepsto   INTEGER DEFAULT 0
);

-- Edit copy. Training days of a routine, numbered 1..n; logs and schedules refer to a day by uid.
CREATE TABLE edt_wday (
    wk      INTEGER NOT NULL,
    num     INTEGER NOT NULL,
    color   INTEGER DEFAULT 0,
    descr   TEXT,
    uid     INTEGER DEFAULT 0,
    rem     TEXT,
    dt      REAL,
    metcode INTEGER DEFAULT 0,
    PRIMARY KEY (wk, num)
) WITHOUT ROWID;
CREATE INDEX edt_wday_uid ON edt_wday (uid);

-- Edit copy. Planned moves of a day, numbered 1..n in display order; ex 0 for a move without an
-- exercise. Columns in write order (readers take every column but dt by position).
CREATE TABLE edt_wmove (
    wk        INTEGER NOT NULL,
    daynum    INTEGER NOT NULL,
    num       INTEGER NOT NULL,
    ex        INTEGER DEFAULT 0,
    supset    INTEGER DEFAULT 0,
    supsetopt INTEGER DEFAULT 0,
    color     INTEGER DEFAULT 0,
    ttlwgt    REAL,
    ttlrep    INTEGER,
    ttldst    REAL,
    ttltm     REAL,
    tmstart   REAL,
    tmend     REAL,
    ttlcal    REAL,
    caltype   INTEGER DEFAULT 0,
    flags     INTEGER DEFAULT 0,
    hravg     INTEGER DEFAULT 0,
    hrmax     INTEGER DEFAULT 0,
    angle     REAL,
    dstunit   INTEGER DEFAULT 0,
    wgtunit   INTEGER DEFAULT 0,
    rem       TEXT,
    dt        REAL,
    PRIMARY KEY (wk, daynum, num)
) WITHOUT ROWID;
CREATE INDEX edt_wmove_ex ON edt_wmove (ex);

-- Edit copy. Planned sets of a move, numbered 1..n. Columns in write order.
CREATE TABLE edt_wset (
    wk      INTEGER NOT NULL,
    daynum  INTEGER NOT NULL,
    movenum INTEGER NOT NULL,
    setnum  INTEGER NOT NULL,
    settype INTEGER DEFAULT 0,
    color   INTEGER DEFAULT 0,
    reps    REAL,
    weight  REAL,
    rest    INTEGER DEFAULT 0,
    dst     REAL,
    tm      REAL,
    cal     REAL,
    caltype INTEGER DEFAULT 0,
    flags   INTEGER DEFAULT 0,
    hravg   INTEGER DEFAULT 0,
    hrmax   INTEGER DEFAULT 0,
    angle   REAL,
    note    TEXT,
    PRIMARY KEY (wk, daynum, movenum, setnum)
) WITHOUT ROWID;

-- The training schedule (one row used); stype 1 cyclic, otherwise weekly.
CREATE TABLE sch (
    id    INTEGER PRIMARY KEY,
    stype INTEGER DEFAULT 0
);

-- Routines of the schedule in their order (table order is the order read).
CREATE TABLE schwk (
    sch INTEGER NOT NULL,
    wk  INTEGER NOT NULL
);

-- Days of the schedule in stored order; uid is a multiple of 10, wduid1..4 name routine days.
CREATE TABLE schday (
    uid    INTEGER NOT NULL,
    sch    INTEGER NOT NULL,
    num    INTEGER NOT NULL,
    wduid1 INTEGER DEFAULT 0,
    wduid2 INTEGER DEFAULT 0,
    wduid3 INTEGER DEFAULT 0,
    wduid4 INTEGER DEFAULT 0
);
CREATE INDEX schday_sch ON schday (sch, num);
CREATE INDEX schday_uid ON schday (uid);

-- Measurement values in metric units; the profile row of an id is stored at the time 1.0.
-- Not unique on (idn, dt): the store keeps at most one non-zero row per date itself.
CREATE TABLE msr (
    dt    REAL NOT NULL,
    idn   INTEGER NOT NULL,
    val   REAL,
    units INTEGER DEFAULT 1,
    src   INTEGER DEFAULT 0,
    conf  TEXT
);
CREATE INDEX msr_idn_dt ON msr (idn, dt);

-- Goal of a measurement, at most one row per measurement id.
CREATE TABLE msrgoal (
    msr      INTEGER PRIMARY KEY,
    startval REAL,
    startdt  REAL,
    shortval REAL,
    shortdt  REAL,
    longval  REAL,
    longdt   REAL
);

-- Progress pictures of measurements; files "msr<id>.jpg" and "msr<id>s.jpg".
CREATE TABLE msrpic (
    id    INTEGER PRIMARY KEY,
    msr   INTEGER NOT NULL,
    dt    REAL,
    ordno INTEGER DEFAULT 0,
    note  TEXT,
    md5   TEXT
);
CREATE INDEX msrpic_msr ON msrpic (msr, dt);
