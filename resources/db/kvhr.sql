-- Heart-rate database "kvhr.db3", one for all user files. Each row is one flushed batch of
-- samples: the first sample's time and value, and the rest as compact heart-rate text.
-- Times are stored local clock seconds (a recording across a change of offset at the offset of
-- its start). A batch starting at an already stored second is
-- dropped by the writer's INSERT OR IGNORE, hence the key on dtstart.
CREATE TABLE hr (
    dtstart REAL PRIMARY KEY,
    dtend   REAL,
    val     INTEGER,
    vals    TEXT
);
