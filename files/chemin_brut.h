#pragma once

#include <QByteArray>
#include <QString>

// Qt decodes file names as UTF-8 and loses the bytes that are not.  A name
// that does not survive that is opened once by its bytes and named through
// its descriptor, "/proc/self/fd/N", which Qt's file classes accept; these
// functions give such a name back as bytes or as readable text.

// A name Qt can use for the file or folder with these bytes: the decoded
// text when it names the same bytes, else the descriptor's name.  Empty when
// neither is possible (the file does not exist, or the system has no /proc).
QString CheminDepuisOctets(const QByteArray& octets);

// The bytes that a name given by CheminDepuisOctets (or any other) stands for.
QByteArray OctetsDuChemin(const QString& chemin);

// The name as a person reads it: the original bytes, invalid ones shown as U+FFFD.
QString NomLisible(const QString& chemin);

// The running executable and its folder, named as above; empty when impossible.
QString CheminProgramme();
QString DossierProgramme();
