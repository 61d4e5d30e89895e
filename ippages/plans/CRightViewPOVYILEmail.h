#pragma once
// How an IP thermostat sends its alert messages: through the maker's mail
// service or a mail server of the user's choice, and to whom: a user and a
// contractor, each with an e-mail address and a text-message address (the
// mobile number at the mail gateway of its carrier), each of whom can be sent
// a test message.
#include "ippages/settings/CRightViewPOVYIL.h"
#include "ippages/settings/PovYilPageWrites.h"

class CRightViewPOVYILEmail : public CRightViewPOVYIL
{
public:
    enum : int { IDD = 437, IDC_SMTP_APPLY = 2466, IDC_USER = 2467, IDC_PASSWORD = 2468, IDC_SERVER = 2469,
                 IDC_PORT = 2470, IDC_SSL = 2471, IDC_PROVIDER = 2473,
                 // Captions shown and hidden with their fields.
                 IDC_USER_CAPTION = 2474, IDC_PASSWORD_CAPTION = 2475, IDC_SERVER_CAPTION = 2476,
                 IDC_PORT_CAPTION = 2477, IDC_SMTP_HEADING = 2461, IDC_USER_HEADING = 2462,
                 IDC_CONTRACTOR_HEADING = 2463,
                 IDC_USER_CARRIER = 2481, IDC_USER_APPLY = 2482, IDC_USER_MOBILE = 2488, IDC_USER_EMAIL = 2489,
                 IDC_USER_TEXT = 2490, IDC_USER_TEST = 2493,
                 IDC_CONTRACTOR_EMAIL = 2498, IDC_CONTRACTOR_MOBILE = 2500, IDC_CONTRACTOR_CARRIER = 2502,
                 IDC_CONTRACTOR_TEXT = 2504, IDC_CONTRACTOR_APPLY = 2505, IDC_CONTRACTOR_TEST = 2506,
                 IDC_COMPANY = 2507, IDC_PHONE = 2508,
                 IDC_SMTP_GROUP = 2464, IDC_SMTP_AREA = 2465, IDC_USER_GROUP = 2479, IDC_USER_AREA = 2478,
                 IDC_CONTRACTOR_GROUP = 2495, IDC_CONTRACTOR_AREA = 2494 };

    // A contact's fields.
    struct SContactIds
    {
        int idEmail, idMobile, idCarrier, idText;
    };
    static constexpr SContactIds kUser{IDC_USER_EMAIL, IDC_USER_MOBILE, IDC_USER_CARRIER, IDC_USER_TEXT};
    static constexpr SContactIds kContractor{IDC_CONTRACTOR_EMAIL, IDC_CONTRACTOR_MOBILE, IDC_CONTRACTOR_CARRIER,
                                             IDC_CONTRACTOR_TEXT};

    explicit CRightViewPOVYILEmail(QWidget* pParent = nullptr);

    void ClearView() override;
    void UpdateView(bool bFull) override;
    void OnCommandComplete(uint32_t dwElementID, const SCommandResult* pResult) override;
    void StartRefresh() override;
    void OnDataValid(uint32_t dwElementID) override;
    const SHelpPage* GetHelpPage() const override;

    void ShowProvider();
    void ShowSmtpFields();
    void ShowSmtp();
    void ShowUserContact();
    void ShowContractorContact();
    // The text address of a contact from its mobile number and carrier.
    void RecomputeTextAddress(const SContactIds& ids);

    void OnApplySmtp();
    void OnApplyUser();
    void OnApplyContractor();
    void OnTestUser();
    void OnTestContractor();

private:
    template <int TestCmd>
    void SendTest(const QString& strRefused);
    void ShowContact(const SContactIds& ids, const QString& strEmail, const QString& strTextAddress);
    bool IsOtherCarrier(const SContactIds& ids) const;

    CPovYilPageWrites m_writes;
};
