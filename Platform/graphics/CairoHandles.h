#pragma once

// cairo's handle types, declared as cairo.h declares them, for headers that only hold handles;
// sources that call cairo include <cairo.h>.
typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;
