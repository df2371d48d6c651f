// SPDX-FileCopyrightText: 2026-2027 Valdrec's Tetralune developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/association_exec.h"

#include "files/chemin_brut.h"

#include <QStandardPaths>
#include <QStringList>

#include <algorithm>

namespace {

// One Exec argument: as it stands when it holds none of the reserved
// characters (simple launchers take quotes literally), else between double
// quotes, with ", `, $ and \ escaped by a backslash; % is always doubled so
// that it is no field code.
QString ArgumentExec(const QString& argument)
{
    static const QString reserves = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    const bool simple = !argument.isEmpty()
                        && std::none_of(argument.begin(), argument.end(),
                                        [](QChar c) { return reserves.contains(c); });
    if (simple) {
        QString r = argument;
        return r.replace(QLatin1Char('%'), QLatin1String("%%"));
    }
    QString r(QLatin1Char('"'));
    for (const QChar c : argument) {
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\')
            r += QLatin1Char('\\');
        else if (c == u'%')
            r += QLatin1Char('%');
        r += c;
    }
    return r + QLatin1Char('"');
}

// Bytes as printf's octal escapes, all but the plainest ones.
QByteArray EnOctal(const QByteArray& octets)
{
    QByteArray echappe;
    for (const char c : octets) {
        const uchar u = uchar(c);
        if ((u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || c == '/' || c == '.'
            || c == '_' || c == '-')
            echappe += c;
        else
            echappe += '\\' + QByteArray::number(u, 8).rightJustified(3, '0');
    }
    return echappe;
}

// Shell words that set p to these bytes; the "x" keeps a final newline
// from being cut by the command substitution.
QString VersP(const QByteArray& octets)
{
    return QStringLiteral("p=$(printf '%1x'); p=\"${p%x}\"").arg(QLatin1String(EnOctal(octets)));
}

// The longest name the system takes in one call (PATH_MAX less its end).
constexpr qsizetype NomMaximal = 4095;

// A program whose path is longer than any call takes: its folder is opened
// piece by piece through the descriptor of the previous piece, made the
// working folder, and the program started from there.
QString ScriptCheminLong(const QByteArray& octets)
{
    const qsizetype barre = octets.lastIndexOf('/');
    QStringList etapes;
    qsizetype debut = 0;
    while (debut < barre) {
        // Whole components, well below the limit with the descriptor's name before them.
        qsizetype fin = barre;
        if (fin - debut > 2048) {
            fin = octets.lastIndexOf('/', debut + 2048);
            if (fin <= debut)
                fin = octets.indexOf('/', debut + 1);
        }
        const QByteArray morceau = octets.mid(debut, fin - debut);
        etapes << VersP(debut == 0 ? morceau : "/proc/self/fd/3/" + morceau.mid(1))
                      + QStringLiteral("; exec 4<\"$p\" && exec 3<&4 4<&-");
        debut = fin;
    }
    etapes << QStringLiteral("cd /proc/self/fd/3 && exec 3<&-") << VersP(octets.mid(barre + 1))
           << QStringLiteral("exec \"./$p\" \"$@\"");
    return etapes.join(QStringLiteral("; "));
}

// Whether the path can stand in the entry as itself, quoted if need be.
// A path that is not UTF-8 cannot stand in a desktop entry; one with "%" is
// looked for by GLib as written, before "%%" is decoded, so that GLib drops
// the entry; control characters make the entry invalid; and launchers that
// pass the first word through a shell (xdg-open outside a desktop) expand
// patterns and braces in it, quoted or not, and may start another program.
bool TelQuel(const QByteArray& octets)
{
    const QString texte = QString::fromUtf8(octets);
    if (texte.toUtf8() != octets)
        return false;
    return std::none_of(texte.begin(), texte.end(), [](QChar c) {
        return c.category() == QChar::Other_Control || QStringLiteral("%*?[]{}").contains(c);
    });
}

} // namespace

// The Exec arguments that start the program; where the path cannot stand
// as itself, a shell rebuilds it from octal escapes, which no launcher
// expands.
QString CommandeProgramme(const QString& cheminProgramme)
{
    const QByteArray octets = OctetsDuChemin(cheminProgramme);
    if (octets.size() > NomMaximal)
        return QStringLiteral("/bin/sh -c ") + ArgumentExec(ScriptCheminLong(octets)) + QStringLiteral(" sh");
    if (TelQuel(octets))
        return ArgumentExec(QString::fromUtf8(octets));
    const QString script = VersP(octets) + QStringLiteral("; exec \"$p\" \"$@\"");
    return QStringLiteral("/bin/sh -c ") + ArgumentExec(script) + QStringLiteral(" sh");
}

// A desktop entry string value; the Exec quoting comes before this.
QString ValeurChaine(const QString& texte)
{
    QString r;
    for (const QChar c : texte) {
        switch (c.unicode()) {
        case u'\\': r += QLatin1String("\\\\"); break;
        case u'\n': r += QLatin1String("\\n"); break;
        case u'\t': r += QLatin1String("\\t"); break;
        case u'\r': r += QLatin1String("\\r"); break;
        default: r += c;
        }
    }
    return r;
}

// The program an Exec value starts: its first argument, string escapes and
// quoting undone, looked for on PATH when it is a bare name.
QString ProgrammeExec(const QByteArray& exec)
{
    QString valeur;
    const QString brute = QString::fromUtf8(exec);
    for (qsizetype i = 0; i < brute.size(); ++i) {
        if (brute[i] != u'\\' || i + 1 == brute.size()) {
            valeur += brute[i];
            continue;
        }
        switch (brute[++i].unicode()) {
        case u's': valeur += u' '; break;
        case u'n': valeur += u'\n'; break;
        case u't': valeur += u'\t'; break;
        case u'r': valeur += u'\r'; break;
        case u'\\': valeur += u'\\'; break;
        default: valeur += u'\\'; valeur += brute[i];
        }
    }
    QString programme;
    qsizetype i = 0;
    if (valeur.startsWith(u'"')) {
        for (i = 1; i < valeur.size() && valeur[i] != u'"'; ++i) {
            if (valeur[i] == u'\\' && i + 1 < valeur.size())
                ++i;
            programme += valeur[i];
        }
        if (i == valeur.size())
            return {};
    } else {
        programme = valeur.section(u' ', 0, 0);
    }
    programme.replace(QLatin1String("%%"), QLatin1String("%"));
    if (programme.isEmpty() || programme.contains(u'/'))
        return programme;
    return QStandardPaths::findExecutable(programme);
}

bool OuvreDesFichiers(const QByteArray& exec)
{
    // "%%" is a plain percent sign, not a code.
    for (qsizetype i = 0; i + 1 < exec.size(); ++i) {
        if (exec[i] != '%')
            continue;
        if (QByteArrayView("fFuU").contains(exec[i + 1]))
            return true;
        ++i;
    }
    return false;
}
