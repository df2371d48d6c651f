// SPDX-FileCopyrightText: 2026-2027 Valdrec's Tetralune developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

// A colour swatch: a square or a circle with a one-pixel black outline,
// filled with its colour (0x00BBGGRR).
class TFormeCouleur : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(quint32 couleur READ Couleur WRITE DefinirCouleur)
    // Designer sets this one through setForme.
    Q_PROPERTY(Forme forme READ forme WRITE setForme)

public:
    enum class Forme { Carre, Cercle };
    Q_ENUM(Forme)

    explicit TFormeCouleur(QWidget* parent = nullptr);

    quint32 Couleur() const { return CouleurRemplissage; }
    void DefinirCouleur(quint32 couleur);
    // What the swatch stands for ("Fond"): with its colour, its name for
    // screen readers, "Fond : #000000".
    void DefinirLibelle(const QString& libelle);

    Forme forme() const { return Contour; }
    void setForme(Forme forme);

signals:
    // The fill changed, whoever changed it.
    void CouleurChangee(quint32 couleur);

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    void Nommer();

    QString Libelle;
    quint32 CouleurRemplissage = 0xFFFFFF;
    Forme Contour = Forme::Carre;
};
