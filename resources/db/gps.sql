-- GPS database "gps.db3", one for all user files. Each row is one saved batch of cleaned
-- track points: the first point in full, the others as delta-coded bytes (or an empty
-- text). Rows are found by time alone; times are stored local clock seconds, a recording
-- across a change of offset at the offset of its start.
CREATE TABLE gps (
    dtstart REAL NOT NULL,
    dtend   REAL,
    lat     REAL,
    lon     REAL,
    alt     REAL,
    vals    BLOB
);
CREATE INDEX gps_dtstart ON gps (dtstart);
CREATE INDEX gps_dtend ON gps (dtend);
