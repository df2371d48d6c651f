// Must not build: colours/ sees no folder above it.
#include "dialogs/dialogue_couleur_qt.h"
