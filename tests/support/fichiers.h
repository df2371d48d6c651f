#pragma once

#include <QByteArray>
#include <QString>

// The whole file, or nothing when it cannot be read.
QByteArray Lire(const QString& chemin);
// The whole file written, its folder made first; false when any of it failed.
bool Ecrire(const QString& chemin, const QByteArray& octets);
