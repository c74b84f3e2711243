/*
 * Checks how vCard text turns into contacts and how a request for contacts is answered. The parser
 * cases pass bytes straight to parseVCard(), while the request cases first settle where the file
 * comes from, by a queued chooser answer or a settings override, and then call request(), which
 * runs the events the answer waits for. A request that finds no readable file is still answered,
 * with granted false and an empty list.
 */
#include "DeviceFixture.h"

#include "platform/device/AddressBook.h"
#include "platform/foundation/Settings.h"

using device::AddressBook;
using device::Contact;
using device::FileChooser;

namespace test {
namespace {

struct CardCase {
    // Becomes part of the test's name, so it holds only letters, digits and underscores and
    // differs from case to case.
    const char *name;
    QByteArray vcard;
    QString contactName;
    QStringList phones;
};

class VCardTest : public ::testing::TestWithParam<CardCase> {};

TEST_P(VCardTest, ReadsTheNameAndEveryPhone) {
    const CardCase &c = GetParam();
    const QList<Contact> contacts = AddressBook::parseVCard(c.vcard);
    ASSERT_EQ(contacts.size(), 1);
    EXPECT_EQ(contacts[0].name, c.contactName);
    EXPECT_EQ(contacts[0].phones, c.phones);
    // Record ids count from 1 in the order of the cards.
    EXPECT_EQ(contacts[0].recordId, 1);
}

// A line that starts with a space or tab continues the one before, less that one character: two
// spaces leave one inside the name, while the tab leaves nothing inside 13900139000. Without FN
// the name comes from N, family name first and unspaced in Chinese, given name first with a space
// in Latin script, and the "Dr." is left out. The tel: prefix goes but ";ext=2" stays, and a colon
// inside quotes doesn't end the parameters. Phone 2 belongs to the nested card, so the outer one
// keeps 1 and 3.
INSTANTIATE_TEST_SUITE_P(
    Cases, VCardTest,
    ::testing::Values(
        CardCase{"Version3SeveralPhones",
                 "BEGIN:VCARD\r\nVERSION:3.0\r\nN:张;伟;;;\r\nFN:张伟\r\nTEL;TYPE=CELL:138-0013-8000\r\n"
                 "TEL;TYPE=HOME,VOICE:0311-8765 4321\r\nEMAIL:zw@example.com\r\nEND:VCARD\r\n",
                 QStringLiteral("张伟"),
                 {QStringLiteral("138-0013-8000"), QStringLiteral("0311-8765 4321")}},
        CardCase{"Version4PhoneUris",
                 "BEGIN:VCARD\nVERSION:4.0\nFN:Jane Doe\nTEL;VALUE=uri;TYPE=\"voice,cell\";PREF=1:tel:+1-555-555-0100\n"
                 "TEL;VALUE=uri:tel:+1-555-555-0199;ext=2\nEND:VCARD\n",
                 QStringLiteral("Jane Doe"),
                 {QStringLiteral("+1-555-555-0100"), QStringLiteral("+1-555-555-0199;ext=2")}},
        CardCase{"FoldedLines",
                 "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:欧阳\r\n  娜娜\r\nTEL;TYPE=CELL:139\r\n\t00139000\r\nEND:VCARD\r\n",
                 QStringLiteral("欧阳 娜娜"),
                 {QStringLiteral("13900139000")}},
        CardCase{"ChineseNameFromItsParts",
                 "BEGIN:VCARD\nVERSION:3.0\nN:李;小龙;;;\nTEL:110\nEND:VCARD\n",
                 QStringLiteral("李小龙"),
                 {QStringLiteral("110")}},
        CardCase{"LatinNameFromItsParts",
                 "BEGIN:VCARD\nVERSION:3.0\nN:Doe;John;;Dr.;\nEND:VCARD\n",
                 QStringLiteral("John Doe"),
                 {}},
        CardCase{"EscapedComma",
                 "BEGIN:VCARD\nVERSION:3.0\nFN:Smith\\, John\\; Jr.\nTEL:1\nEND:VCARD\n",
                 QStringLiteral("Smith, John; Jr."),
                 {QStringLiteral("1")}},
        CardCase{"GroupedAndLowerCase",
                 "\xEF\xBB\xBF"
                 "begin:vcard\nversion:3.0\nfn:王芳\nitem1.tel;type=pref:186 0000 1111\n"
                 "item1.X-ABLabel:工作\nend:vcard\n",
                 QStringLiteral("王芳"),
                 {QStringLiteral("186 0000 1111")}},
        CardCase{"ParameterWithAColon",
                 "BEGIN:VCARD\nVERSION:4.0\nFN:赵六\nTEL;TYPE=\"x:odd\":10010\nEND:VCARD\n",
                 QStringLiteral("赵六"),
                 {QStringLiteral("10010")}},
        CardCase{"AnAgentCardInside",
                 "BEGIN:VCARD\nVERSION:3.0\nFN:老板\nTEL:1\nAGENT:\nBEGIN:VCARD\nFN:秘书\nTEL:2\nEND:VCARD\nTEL:3\n"
                 "END:VCARD\n",
                 QStringLiteral("老板"),
                 {QStringLiteral("1"), QStringLiteral("3")}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(VCardBookTest, CardsKeepTheirOrderAndBrokenLinesAreSkipped) {
    // Three cards begin, but the third has no END line and is dropped, leaving two. In the second,
    // the line without a property name and the empty TEL add nothing, so 2 is its only phone, and
    // the FN between cards changes neither neighbour.
    const QByteArray book = "BEGIN:VCARD\nVERSION:3.0\nFN:甲\nTEL:1\nEND:VCARD\n"
                            "this line is no property\n"
                            "BEGIN:VCARD\nVERSION:3.0\nFN:乙\n:no name\nTEL:\nTEL:2\nEND:VCARD\n"
                            "FN:outside any card\n"
                            "BEGIN:VCARD\nVERSION:3.0\nFN:丙\nTEL:3\n"; // never ended
    const QList<Contact> contacts = AddressBook::parseVCard(book);
    ASSERT_EQ(contacts.size(), 2);
    EXPECT_EQ(contacts[0].name, QStringLiteral("甲"));
    EXPECT_EQ(contacts[1].name, QStringLiteral("乙"));
    EXPECT_EQ(contacts[1].phones, QStringList{QStringLiteral("2")});
    EXPECT_EQ(contacts[1].recordId, 2);
}

class AddressBookTest : public DeviceTest {
protected:
    struct Answer {
        bool granted = false;
        QList<Contact> contacts;
    };
    // Stays empty if the callback never ran, which lets a case tell a missing answer from a
    // refusal.
    std::optional<Answer> request() {
        std::optional<Answer> got;
        // The callback writes into a local by reference, so the answer has to arrive before this
        // function returns.
        AddressBook::requestContacts(nullptr, [&](bool granted, const QList<Contact> &c) { got = Answer{granted, c}; });
        // Checked before any events run; afterwards a call that answered at once would look the
        // same as one that answered later.
        EXPECT_FALSE(got) << "the book answers later";
        processEvents();
        return got;
    }
    // Holds two phones on one card and a tel: URI on the other, so both vCard versions pass
    // through the file path.
    const QByteArray twoCards = "BEGIN:VCARD\nVERSION:3.0\nFN:张伟\nTEL:138-0013-8000\nTEL:0311-87654321\nEND:VCARD\n"
                                "BEGIN:VCARD\nVERSION:4.0\nFN:李娜\nTEL;VALUE=uri:tel:186-0000-1111\nEND:VCARD\n";
};

TEST_F(AddressBookTest, AChosenVCardFileIsReadIntoContacts) {
    // Queued before the request, since the chooser takes its answer from the queue instead of
    // opening a dialog.
    FileChooser::queueAnswerForTesting({writeFile(QStringLiteral("contacts.vcf"), twoCards)});
    const auto got = request();
    ASSERT_TRUE(got);
    EXPECT_TRUE(got->granted);
    ASSERT_EQ(got->contacts.size(), 2);
    EXPECT_EQ(got->contacts[0].name, QStringLiteral("张伟"));
    EXPECT_EQ(got->contacts[0].phones, (QStringList{QStringLiteral("138-0013-8000"), QStringLiteral("0311-87654321")}));
    EXPECT_EQ(got->contacts[1].name, QStringLiteral("李娜"));
    EXPECT_EQ(got->contacts[1].phones, QStringList{QStringLiteral("186-0000-1111")});
    // The chooser also records what it was asked, which shows that the user is offered vCard
    // files.
    EXPECT_EQ(FileChooser::answeredRequestsForTesting().first().nameFilter, QStringLiteral("vCard (*.vcf *.vcard)"));
}

TEST_F(AddressBookTest, TheConfiguredFileIsReadWithoutAsking) {
    platform::Settings::instance().setOverride(QStringLiteral("device/addressBook"),
                                               writeFile(QStringLiteral("book.vcf"), twoCards));
    const auto got = request();
    ASSERT_TRUE(got);
    EXPECT_TRUE(got->granted);
    EXPECT_EQ(got->contacts.size(), 2);
    // Nothing was queued either, so an empty record shows that the configured path alone led to
    // the contacts.
    EXPECT_TRUE(FileChooser::answeredRequestsForTesting().isEmpty());
}

struct DeniedCase {
    const char *name;
    bool configured; // else chosen
    bool missing;    // else cancelled (chosen) or present
};

class AddressBookDeniedTest : public AddressBookTest, public ::testing::WithParamInterface<DeniedCase> {};

TEST_P(AddressBookDeniedTest, GrantsNothing) {
    const DeniedCase &c = GetParam();
    // Only the path is built; no file is written there, so opening it has to fail.
    const QString missing = files.filePath(QStringLiteral("gone.vcf"));
    // A configured case uses the absent file whatever c.missing says; that flag only decides
    // between a chosen absent file and an empty list, which stands for a cancelled chooser.
    if (c.configured)
        platform::Settings::instance().setOverride(QStringLiteral("device/addressBook"), missing);
    else
        FileChooser::queueAnswerForTesting(c.missing ? QStringList{missing} : QStringList());
    const auto got = request();
    // Even a refusal must call back, or a page that waits for its contacts would wait for good.
    ASSERT_TRUE(got);
    EXPECT_FALSE(got->granted);
    EXPECT_TRUE(got->contacts.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Cases, AddressBookDeniedTest,
                         ::testing::Values(DeniedCase{"UserCancelled", false, false},
                                           DeniedCase{"ChosenFileGone", false, true},
                                           DeniedCase{"ConfiguredFileGone", true, true}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(AddressBookTest, AFileTooLargeForAnAddressBookIsNotRead) {
    // One byte longer than kMaxFileBytes, the nearest size above the limit.
    const QString path = writeFile(QStringLiteral("huge.vcf"), QByteArray(AddressBook::kMaxFileBytes + 1, 'x'));
    // The result is empty rather than a shortened text, so a large file isn't read in part.
    EXPECT_FALSE(AddressBook::readFile(path));
}

} // namespace
} // namespace test
