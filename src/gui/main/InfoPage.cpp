/*
 * Lays out the static information page in a two-column grid. Headings and version captions span
 * both columns, and the website row puts its caption beside a flat link button. Clicks on the
 * hidden help button and on the link go straight to TMainWindowRules. Those lambdas capture ARules
 * by reference, so the rules object must outlive the page.
 */
#include "gui/main/InfoPage.h"

#include "gui/main/PageParts.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

namespace qv::gui {

InfoPage::InfoPage(TMainWindowRules& ARules, QWidget* AParent) : QFrame(AParent) {
    setObjectName("Layout3");
    setProperty("role", "page");
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(48, 28, 48, 28);
    grid->setVerticalSpacing(10);
    grid->addWidget(MakeLabel("TextProductInfo", "Product Info", "heading", this), 0, 0, 1, 2);
    // The product name is set directly as text, unlike the other captions, which go through
    // MakeLabel.
    auto* product = new QLabel(QStringLiteral("Quorvane"), this);
    product->setObjectName("TextProduct");
    product->setProperty("role", "caption");
    grid->addWidget(product, 1, 0, 1, 2);
    grid->addWidget(MakeLabel("TextVersionInfo", "Version Info", "heading", this), 2, 0, 1, 2);
    grid->addWidget(MakeLabel("TextHardware", "Hardware Core:1.00.00", "caption", this), 3, 0, 1,
                    2);
    grid->addWidget(MakeLabel("TextSoftware", "Software Core:1.00.00", "caption", this), 4, 0, 1,
                    2);
    grid->addWidget(MakeLabel("TextHelpInfo", "Help Info", "heading", this), 5, 0, 1, 2);

    // The help button is part of the window but not shown; the link is.
    auto* BtnHelp = new QPushButton(this);
    BtnHelp->setObjectName("BtnHelp");
    BtnHelp->hide();
    connect(BtnHelp, &QPushButton::clicked, this, [&ARules] { ARules.BtnHelpClick(); });

    auto* website = MakeLabel("TextWebsite", "Website:", "caption", this);
    grid->addWidget(website, 6, 0);
    auto* Label17 = new QPushButton(
        QString::fromUtf8(kWebsiteText.data(), static_cast<int>(kWebsiteText.size())), this);
    Label17->setObjectName("Label17");
    Label17->setProperty("role", "link");
    Label17->setCursor(Qt::PointingHandCursor);
    Label17->setFlat(true);
    connect(Label17, &QPushButton::clicked, this, [&ARules] { ARules.Label17Click(); });
    grid->addWidget(Label17, 6, 1, Qt::AlignLeft);
    // A link that cannot answer is not offered at all.
    const bool linked = WebLinkTarget(kWebsiteText).has_value();
    // The caption and the link are shown or hidden together, depending on whether WebLinkTarget
    // finds a target for kWebsiteText.
    website->setVisible(linked);
    Label17->setVisible(linked);
    grid->setColumnStretch(1, 1);
    // Row 7 is an empty stretch row that keeps the content at the top, and stretching column 1
    // keeps the link next to its caption.
    grid->setRowStretch(7, 1);
}

} // namespace qv::gui
