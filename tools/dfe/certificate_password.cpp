#include "tools/dfe/certificate_password.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <stdexcept>

#include "dfe/pkcs11_uri.h"

namespace tools {
namespace {

// The first line of what descriptor gives, read a byte at a time so that nothing after it is
// taken from a pipe that others share; nullopt when it cannot be read or is too long.
std::optional<dfe::Secret> FirstLine(int descriptor) {
    dfe::Secret line;
    line.Reserve(kMaxPasswordBytes + 1);
    for (char c = 0; line.size() <= kMaxPasswordBytes;) {
        const ssize_t got = ::read(descriptor, &c, 1);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            return std::nullopt;
        }
        if (got == 0 || c == '\n') {
            line.Append('\n');
            line.DropFinalLineEnd();  // and the CR of a CR LF line end
            return line;
        }
        line.Append(c);
    }
    return std::nullopt;
}

class Descriptor {
public:
    explicit Descriptor(int descriptor) : descriptor_(descriptor) {}
    ~Descriptor() {
        if (descriptor_ >= 0) {
            ::close(descriptor_);
        }
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return descriptor_; }

private:
    int descriptor_;
};

}  // namespace

dfe::Secret ReadPasswordFile(const std::string& file) {
    const Descriptor opened(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
    struct stat status {};
    if (opened.get() < 0 || ::fstat(opened.get(), &status) != 0) {
        throw std::runtime_error("O arquivo de senha \"" + file + "\" não pôde ser aberto.");
    }
    // Checked on the file opened, so that no other file can be put in its place meanwhile.
    if ((status.st_mode & 077) != 0) {
        char mode[8];
        std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(status.st_mode & 07777));
        throw std::runtime_error("O arquivo de senha \"" + file +
                                 "\" pode ser lido por outros usuários (permissões " + mode +
                                 "). Use chmod 600 \"" + file + "\"; nada foi feito.");
    }
    std::optional<dfe::Secret> password = FirstLine(opened.get());
    if (!password) {
        throw std::runtime_error("O arquivo de senha \"" + file + "\" não pôde ser lido.");
    }
    return std::move(*password);
}

dfe::Secret ReadPasswordDescriptor(int descriptor) {
    const std::string name = std::to_string(descriptor);
    if (descriptor < 0 || ::fcntl(descriptor, F_GETFD) == -1) {
        throw std::runtime_error("--senha-fd " + name + ": o descritor " + name +
                                 " não está aberto; quem chama o vellora-dfe deve passar a senha "
                                 "por ele (um pipe, ou 0 para a entrada padrão).");
    }
    if (::isatty(descriptor) == 1) {
        throw std::runtime_error("--senha-fd " + name +
                                 " é um terminal, onde a senha apareceria ao ser digitada: rode "
                                 "sem --senha-fd para digitá-la sem eco.");
    }
    std::optional<dfe::Secret> password = FirstLine(descriptor);
    if (!password) {
        throw std::runtime_error("A senha não pôde ser lida do descritor " + name +
                                 " de --senha-fd.");
    }
    return std::move(*password);
}

dfe::Secret CertificatePassword(const std::string& passwordFile, const char* variable,
                                const PasswordPrompt& prompt, const std::string& certificate) {
    if (!passwordFile.empty()) {
        return ReadPasswordFile(passwordFile);
    }
    if (variable != nullptr && *variable != '\0') {
        return dfe::Secret(variable);
    }
    if (prompt) {
        if (std::optional<dfe::Secret> typed =
                prompt((dfe::IsPkcs11Uri(certificate) ? "PIN do token do certificado "
                                                      : "Senha do certificado ") +
                       certificate + ": ")) {
            return std::move(*typed);
        }
    }
    throw std::runtime_error(
        dfe::IsPkcs11Uri(certificate)
            ? "Falta o PIN do token do certificado: use --senha-arquivo ARQUIVO, --senha-fd N ou "
              "a variável VELLORA_CERT_PASSWORD, ou rode o programa num terminal para digitá-lo."
            : "Falta a senha do certificado: use --senha-arquivo ARQUIVO, --senha-fd N ou a "
              "variável VELLORA_CERT_PASSWORD, ou rode o programa num terminal para digitá-la.");
}

}  // namespace tools
