// Must not build: settings/ sees no folder above it.
#include "window/cellule_accessible.h"
