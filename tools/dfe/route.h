#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "dfe/certificate.h"
#include "dfe/service_route.h"
#include "tools/dfe/dfe_arguments.h"
#include "tools/dfe/dfe_command.h"
#include "tools/dfe/document_keeper.h"
#include "tools/dfe/key_list.h"

namespace tools {

// A failure that ends the command before anything was asked, with its exit status.
class CommandFailure : public std::runtime_error {
public:
    CommandFailure(int status, const std::string& message)
        : std::runtime_error(message), status_(status) {}
    int status() const { return status_; }

private:
    int status_;
};

// The keys of the command line and of --chaves, each once; every invalid one is reported on
// context.err with the key-check message. Throws CommandFailure when the key file cannot be read.
KeyList KeysToAsk(const DfeArguments& arguments, const DfeContext& context);

// The PKCS#11 module for an A3: --modulo-pkcs11, else VELLORA_PKCS11_MODULE, else p11-kit's
// proxy.
std::string Pkcs11ModuleFor(const std::string& moduleOption, const DfeContext& context);

// The token refused the PIN: the run presents it to that token no more.
class PinRefused : public CommandFailure {
public:
    using CommandFailure::CommandFailure;
};

// Runs run with a context where the password read from descriptor (--senha-fd), when one is
// given, stands for the whole run where VELLORA_CERT_PASSWORD would. Throws CommandFailure
// when it cannot be read.
int WithGivenPassword(std::optional<int> descriptor, const DfeContext& context,
                      const std::function<int(const DfeContext&)>& run);

// Reads the certificate (an A1 file, or an A3 named by a PKCS#11 URI on a token that module
// reaches) with its password or PIN. A token's PIN counts as a person's only when it is typed
// at the terminal and the run is not unattended; before it is asked, the person is warned of a
// risky try. Throws PinRefused for a PIN the token refused, CommandFailure otherwise.
dfe::CompanyCertificate OpenCertificate(const std::string& certificate,
                                        const std::string& passwordFile, const std::string& module,
                                        const DfeContext& context, bool unattended = false);

// The services reached in the certificate's name, and where what came is written and
// recorded in the catalogue.
struct Route : dfe::ServiceRoute {
    std::unique_ptr<DocumentKeeper> keeper;
};

// Opens the route for the command line's certificate, at the service that --homologacao and
// VELLORA_DFE_URL choose, and creates the output folder. Throws CommandFailure.
Route OpenRoute(const DfeArguments& arguments, const DfeContext& context);

}  // namespace tools
