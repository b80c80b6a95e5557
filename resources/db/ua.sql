-- Under Armour's activity types "ua.db3", read-only at run time: the type each exercise is
-- exported as, and the exercise an imported workout's type stands for.

-- One activity type; a sub-type names its parent type, top-level types parent 0. kv is the
-- exercise the type stands for (0: none); met holds the type's MET values as text.
CREATE TABLE act (
    id          INTEGER PRIMARY KEY,
    parent      INTEGER NOT NULL DEFAULT 0,
    haschildren INTEGER NOT NULL DEFAULT 0,
    kv          INTEGER NOT NULL DEFAULT 0,
    name        TEXT,
    iconlnk     TEXT,
    met         TEXT
);

-- The type an exercise is exported as; an exercise without a row goes as the generic type 2.
CREATE TABLE kvua (
    kv INTEGER PRIMARY KEY,
    ua INTEGER NOT NULL
);
