#include "dfe/certificate.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <openssl/pem.h>
#include <openssl/x509.h>

#include "dfe/error.h"
#include "tests/dfe/support/test_certificates.h"
#include "tests/support/file_contents.h"

namespace dfe {
namespace {

using namespace std::chrono_literals;
using test_support::SharedTestCertificates;
using ::testing::HasSubstr;

TEST(CompanyCertificate, ReadsTheHolderFromModernAndLegacyFiles) {
    const auto& shared = SharedTestCertificates();
    for (const auto& file : {shared.files.a1, shared.files.legacyA1}) {
        const CompanyCertificate a1 = CompanyCertificate::ReadFile(file, shared.Password());
        const CertificateInfo& info = a1.info();
        EXPECT_EQ(info.holder, "INDUSTRIA BETA DE MAQUINAS S.A.") << file;
        EXPECT_EQ(a1.party(), (Party{Party::Kind::cnpj, "44555666000181"}));
        EXPECT_EQ(info.issuer, "Vellora Sample CA");
        EXPECT_LT(info.validFrom, info.validUntil);
        EXPECT_NO_THROW(a1.CheckValidAt(info.validFrom + 1h));
    }
}

TEST(CompanyCertificate, ItsPemFormsHoldTheCertificateAndItsKey) {
    const auto& shared = SharedTestCertificates();
    const CompanyCertificate a1 =
        CompanyCertificate::ReadFile(shared.files.legacyA1, shared.Password());

    const std::string chain = a1.CertificateChainPem();
    std::unique_ptr<BIO, decltype(&BIO_free)> chainBio(
        BIO_new_mem_buf(chain.data(), static_cast<int>(chain.size())), BIO_free);
    std::unique_ptr<X509, decltype(&X509_free)> first(
        PEM_read_bio_X509(chainBio.get(), nullptr, nullptr, nullptr), X509_free);
    std::unique_ptr<X509, decltype(&X509_free)> authority(
        PEM_read_bio_X509(chainBio.get(), nullptr, nullptr, nullptr), X509_free);
    ASSERT_TRUE(first && authority);
    EXPECT_EQ(X509_cmp(first.get(), a1.certificate()), 0);

    const Secret key = a1.PrivateKeyPem();
    EXPECT_THAT(std::string(key.view()), HasSubstr("-----BEGIN PRIVATE KEY-----"));
    std::unique_ptr<BIO, decltype(&BIO_free)> keyBio(
        BIO_new_mem_buf(key.view().data(), static_cast<int>(key.size())), BIO_free);
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> readBack(
        PEM_read_bio_PrivateKey(keyBio.get(), nullptr, nullptr, nullptr), EVP_PKEY_free);
    ASSERT_TRUE(readBack);
    EXPECT_EQ(X509_check_private_key(first.get(), readBack.get()), 1);
}

TEST(CompanyCertificate, SaysWhyAFileCannotBeUsed) {
    const auto& shared = SharedTestCertificates();
    const std::string pfx = test_support::ReadFile(shared.files.a1);
    struct Case {
        std::string bytes;
        std::string password;
        std::string message;
    };
    const Case cases[] = {
        {pfx, "errada", "A senha do certificado está incorreta."},
        {pfx, "", "A senha do certificado está incorreta."},
        {test_support::ReadFile(shared.files.legacyA1), shared.password + "x",
         "A senha do certificado está incorreta."},
        {test_support::ReadFile(shared.files.authority), shared.password,
         "não está no formato PKCS#12"},
        {"", shared.password, "não está no formato PKCS#12"},
        {pfx.substr(0, pfx.size() / 2), shared.password, "PKCS#12"},
    };
    for (const Case& c : cases) {
        try {
            CompanyCertificate::Read(c.bytes, Secret(c.password));
            ADD_FAILURE() << "accepted: " << c.message;
        } catch (const CertificateError& error) {
            EXPECT_THAT(error.what(), HasSubstr(c.message));
        }
    }
    EXPECT_THROW(
        CompanyCertificate::ReadFile(shared.files.a1.parent_path() / "none.pfx", shared.Password()),
        CertificateError);
}

TEST(CompanyCertificate, RefusesToServeOutsideItsValidity) {
    const auto& shared = SharedTestCertificates();
    const CompanyCertificate a1 = CompanyCertificate::ReadFile(shared.files.a1, shared.Password());
    try {
        a1.CheckValidAt(a1.info().validUntil + 24h);
        ADD_FAILURE() << "an expired certificate was accepted";
    } catch (const CertificateError& error) {
        EXPECT_THAT(error.what(), HasSubstr("O certificado venceu em "));
    }
    try {
        a1.CheckValidAt(a1.info().validFrom - 24h);
        ADD_FAILURE() << "a certificate before its validity was accepted";
    } catch (const CertificateError& error) {
        EXPECT_THAT(error.what(), HasSubstr("só vale a partir de"));
    }
}

}  // namespace
}  // namespace dfe
