#include "tools/dfe/dfe_arguments.h"

#include <algorithm>
#include <iterator>

#include "dfe/error.h"
#include "nfe/access_key.h"
#include "nfe/states.h"
#include "text/ascii_case.h"
#include "text/integer.h"
#include "tools/dfe/dfe_options.h"
#include "vellora/version.h"

namespace tools {

namespace {

constexpr std::string_view kBeforeOptions = R"(

Obtém o XML assinado das NF-e de que a empresa é parte (destinatária, transportadora ou
autorizada) no serviço de distribuição do Ambiente Nacional (NFeDistribuicaoDFe), com o
certificado digital A1 da empresa (arquivo .pfx ou .p12 e a sua senha) ou com o seu A3, num
token ou cartão (um endereço PKCS#11 e o PIN).

Comandos:
  certificado A1.pfx  lê o certificado e mostra titular, CNPJ (ou CPF), emissor e validade
  certificado pkcs11: lista os certificados dos tokens e cartões presentes (token, objeto,
                      titular, CNPJ, validade e o endereço que --certificado aceita), sem PIN
  chave CHAVE...      consulta cada chave de acesso (44 caracteres, espaços permitidos); a NF-e
                      completa é gravada como CHAVE-procNFe.xml; quando o serviço dá só o
                      resumo (o destinatário ainda não registrou a Ciência da Operação), ele
                      é gravado como CHAVE-resNFe.xml; eventos (cancelamento e outros) como
                      CHAVE-TPEVENTO-SEQ-procEventoNFe.xml (ou -resEvento.xml)
  novos               tudo o que chegou para o CNPJ do certificado desde o último NSU visto,
                      que fica guardado por CNPJ em $XDG_DATA_HOME/vellora/dfe/
  ciencia CHAVE...    registra a Ciência da Operação (evento 210210) do destinatário para
                      cada chave; o evento registrado é gravado como
                      CHAVE-210210-01-procEventoNFe.xml
  manifestar --evento EVENTO CHAVE...
                      registra a manifestação do destinatário para cada chave, em lotes
                      de até 20: ciencia (Ciência da Operação, 210210), confirmacao
                      (Confirmação da Operação, 210200), desconhecimento (Desconhecimento
                      da Operação, 210220) ou nao-realizada (Operação não Realizada,
                      210240, com --justificativa); o evento registrado é gravado ao lado
                      da NF-e como CHAVE-TPEVENTO-01-procEventoNFe.xml
  empresas            as empresas do escritório, cadastradas no catálogo com o certificado
  sincronizar         os documentos novos de cada empresa cadastrada
  notas               as NF-e do catálogo, com filtros e um total

Opções:
)";

constexpr std::string_view kAfterOptions = R"(
A senha nunca vai na linha de comando: vem de --senha-arquivo, da variável
VELLORA_CERT_PASSWORD, do cofre de senhas do sistema (onde vellora-dfe empresas adicionar
e o programa de desktop a guardam) ou, sem eles, é pedida no terminal sem eco. O PIN de um
certificado A3 vem das mesmas fontes, e nunca no endereço pkcs11: (pin-value é recusado).

A Ciência da Operação é um ato da empresa perante o fisco: o destinatário declara que tem
conhecimento da operação da NF-e. Por isso o programa pede confirmação no terminal antes de
registrá-la, a não ser com --sim; sem terminal e sem --sim, ele se recusa (código 2). O mesmo
vale para as outras manifestações, que são finais: depois de uma delas o serviço recusa a
Ciência (655), e cada evento é registrado uma vez só por NF-e (573, já registrado).

manifestar escreve na saída padrão uma linha por chave, com campos separados por tabulação:
CHAVE, RESULTADO (registrado, ja-registrado, recusado, sem-resposta ou nao-enviado), CSTAT
(0 quando o serviço nada disse da chave), ARQUIVO (o evento gravado; vazio quando nenhum foi)
e MOTIVO (o xMotivo do serviço, ou por que a chave não foi enviada). Sem resposta do serviço,
o evento enviado fica em CHAVE-TPEVENTO-01-evento.xml: ele pode ter sido registrado.

Limites de uso do serviço, que o programa respeita e guarda por CNPJ base: no máximo 20
consultas por chave por hora; depois de "nenhum documento" (137), ou quando o último NSU
chega ao maior, nenhuma consulta de novos por uma hora; depois de "consumo indevido" (656),
nenhuma consulta por uma hora. Uma consulta que o serviço bloquearia não é enviada: o
programa diz até quando esperar. As consultas vão uma depois da outra, nunca em paralelo.

Um documento de novos que não pode ser lido ou gravado não faz o NSU voltar: ele é guardado
como veio em <CNPJ>-NSU-<NSU>.docZip.txt, na pasta da empresa, fica pendente e é pedido de
novo (consNSU) no início da próxima execução; as outras continuam, e o código de saída é 1.

Os caminhos dos arquivos gravados vão para a saída padrão; mensagens e andamento, para a
saída de erros, com o código (cStat) e o motivo (xMotivo) do serviço como vieram.

Código de saída: 0 quando tudo foi entregue (cada chave com a NF-e completa); 1 quando
alguma chave ou consulta falhou ou trouxe só o resumo; 2 quando a linha de comando está
errada; 3 quando um limite de uso mandou esperar.

Empresas, sincronização e notas: vellora-dfe empresas --help, vellora-dfe sincronizar
--help, vellora-dfe notas --help.

Variável VELLORA_DFE_URL: outro endereço https:// para o serviço (um serviço de teste).

Exemplos:
  vellora-dfe certificado empresa.pfx
  vellora-dfe chave -o notas --certificado empresa.pfx 35150761024385000111550010000001011102030405
  vellora-dfe novos -o notas --certificado empresa.pfx
  vellora-dfe chave --ciencia -o notas --certificado empresa.pfx 35150761024385000111550010000001011102030405
  vellora-dfe manifestar --evento confirmacao --empresa 12345678000195 35150761024385000111550010000001011102030405
  vellora-dfe manifestar --evento nao-realizada --justificativa "Mercadoria recusada na entrega" --empresa 12345678000195 35150761024385000111550010000001011102030405
  vellora-dfe certificado pkcs11:
  vellora-dfe novos -o notas --certificado 'pkcs11:token=EMPRESA;object=empresa'
)";

std::optional<int> StateCode(std::string_view text) {
    if (const std::optional<int> code = text::ParseInteger<int>(text)) {
        return nfe::IsKnownUFCode(*code) ? code : std::nullopt;
    }
    const std::string upper = text::AsciiUpperCase(text);
    for (int candidate = 11; candidate <= 53; ++candidate) {
        if (nfe::IsKnownUFCode(candidate) && nfe::StateAbbreviation(candidate) == upper) {
            return candidate;
        }
    }
    return std::nullopt;
}

std::uint64_t Nsu(std::string_view text) {
    const std::optional<std::uint64_t> value = text::ParseInteger<std::uint64_t>(text);
    if (!value || text.size() > 15) {
        throw DfeUsageError("--desde-nsu pede um número de até 15 dígitos, não \"" +
                            std::string(text) + "\"");
    }
    return *value;
}

// manifestar's --evento and --justificativa: which event, and the justification that
// Operação não Realizada needs and the others refuse.
void ReadManifestation(const ParsedOptions& options, DfeArguments& parsed) {
    const std::optional<std::string> event = options.Value("--evento");
    if (!event) {
        throw DfeUsageError("falta --evento " + dfe::ManifestationOptions());
    }
    parsed.manifestation = dfe::ManifestationNamed(*event);
    if (!parsed.manifestation) {
        throw DfeUsageError("--evento pede " + dfe::ManifestationOptions() + ", não \"" + *event +
                            "\"");
    }
    const std::optional<std::string> justification = options.Value("--justificativa");
    const bool needed = dfe::FactsOf(*parsed.manifestation).needsJustification;
    if (needed && !justification) {
        throw DfeUsageError("--evento nao-realizada pede --justificativa TEXTO (de " +
                            std::to_string(dfe::kMinJustification) + " a " +
                            std::to_string(dfe::kMaxJustification) + " caracteres)");
    }
    if (!needed && justification) {
        throw DfeUsageError("--justificativa só se aplica a --evento nao-realizada");
    }
    if (justification) {
        try {
            parsed.justification = dfe::CheckedJustification(*justification);
        } catch (const dfe::Error& error) {
            throw DfeUsageError(error.what());
        }
    }
}

struct CommandEntry {
    std::string_view name;
    DfeArguments::Command command;
    std::string_view synopsis;  // what follows the command in the usage line
};
constexpr CommandEntry kCommands[] = {
    {"certificado", DfeArguments::Command::certificate, "[--senha-arquivo ARQUIVO] A1.pfx"},
    {"certificado", DfeArguments::Command::certificate, "[--modulo-pkcs11 ARQUIVO.so] pkcs11:…"},
    {"chave", DfeArguments::Command::keys,
     "[-o PASTA] --certificado A1.pfx [OPÇÕES] [--chaves ARQUIVO] CHAVE..."},
    {"novos", DfeArguments::Command::newDocuments,
     "[-o PASTA] --certificado A1.pfx [OPÇÕES] [--desde-nsu N | --pendentes]"},
    {"ciencia", DfeArguments::Command::ciencia,
     "[-o PASTA] --certificado A1.pfx [OPÇÕES] [--sim] CHAVE..."},
    {"manifestar", DfeArguments::Command::manifest,
     "--evento EVENTO [--justificativa TEXTO] [-o PASTA] --certificado A1.pfx [OPÇÕES] [--sim] "
     "CHAVE..."},
};

// The office's commands, read apart (catalog_commands.h) and explained in their own help.
constexpr std::string_view kCatalogSynopses[] = {
    "empresas [adicionar --certificado A1.pfx [OPÇÕES] | remover CNPJ]",
    "sincronizar [--ca ARQUIVO] [CNPJ...]",
    "notas [--empresa CNPJ] [--de DATA] [--ate DATA] [OPÇÕES]",
    "notas importar ARQUIVO|PASTA...",
};

}  // namespace

std::string DfeUsage() {
    std::string usage;
    const auto add = [&](std::string_view line) {
        usage +=
            std::string(usage.empty() ? "Uso: " : "\n     ") + "vellora-dfe " + std::string(line);
    };
    for (const CommandEntry& entry : kCommands) {
        add(std::string(entry.name) + " " + std::string(entry.synopsis));
    }
    for (const std::string_view synopsis : kCatalogSynopses) {
        add(synopsis);
    }
    return usage;
}

std::string DfeHelp() {
    return DfeUsage() + std::string(kBeforeOptions) +
           DfeOptionLines({"certificado", "chave", "novos", "ciencia", "manifestar"}) +
           std::string(kAfterOptions);
}

std::string DfeVersionLine() {
    return "vellora-dfe " + std::string(kVelloraVersion) + "\n";
}

DfeArguments ParseDfeArguments(const std::vector<std::string>& arguments) {
    DfeArguments parsed;
    if (AnyBeforeEnd(arguments, {"-h", "--help"})) {
        parsed.help = true;
        return parsed;
    }
    if (AnyBeforeEnd(arguments, {"--version"})) {
        parsed.version = true;
        return parsed;
    }
    if (arguments.empty()) {
        throw DfeUsageError(
            "falta o comando: certificado, chave, novos, ciencia, manifestar, empresas, "
            "sincronizar ou notas");
    }
    const std::string& command = arguments.front();
    const auto known =
        std::find_if(std::begin(kCommands), std::end(kCommands),
                     [&](const CommandEntry& entry) { return entry.name == command; });
    if (known == std::end(kCommands)) {
        throw DfeUsageError("comando desconhecido: " + command);
    }
    parsed.command = known->command;

    const ParsedOptions options =
        ParseDfeOptions(command, std::vector<std::string>(arguments.begin() + 1, arguments.end()));
    std::vector<std::string> positional = options.operands;
    parsed.outputGiven = options.Has("--output");
    parsed.outputFolder = options.Value("--output").value_or(".");
    parsed.certificate = options.Value("--certificado").value_or("");
    parsed.keysFile = options.Value("--chaves").value_or("");
    if (const std::optional<std::string> nsu = options.Value("--desde-nsu")) {
        parsed.fromNsu = Nsu(*nsu);
    }
    if (const std::optional<std::string> state = options.Value("--uf")) {
        parsed.authorState = StateCode(*state);
        if (!parsed.authorState) {
            throw DfeUsageError("--uf pede o código IBGE ou a sigla de uma UF, não \"" + *state +
                                "\"");
        }
    }
    parsed.authorities = options.Values("--ca");
    parsed.passwordFile = options.Value("--senha-arquivo").value_or("");
    parsed.passwordDescriptor = PasswordDescriptor(options);
    parsed.pkcs11Module = options.Value("--modulo-pkcs11").value_or("");
    parsed.company = options.Value("--empresa").value_or("");
    parsed.catalogFile = options.Value("--catalogo").value_or("");
    parsed.homologation = options.Has("--homologacao");
    parsed.pendingOnly = options.Has("--pendentes");
    parsed.ciencia = options.Has("--ciencia");
    parsed.confirmed = options.Has("--sim");
    if (parsed.command == DfeArguments::Command::manifest) {
        ReadManifestation(options, parsed);
    }

    switch (parsed.command) {
        case DfeArguments::Command::certificate:
            if (positional.size() != 1) {
                throw DfeUsageError(
                    "o comando certificado pede um arquivo A1 (.pfx) ou um endereço pkcs11:");
            }
            parsed.certificate = positional.front();
            break;
        case DfeArguments::Command::keys:
        case DfeArguments::Command::ciencia:
        case DfeArguments::Command::manifest:
            parsed.keys = std::move(positional);
            if (parsed.keys.empty() && parsed.keysFile.empty()) {
                throw DfeUsageError("nenhuma chave foi dada");
            }
            break;
        case DfeArguments::Command::newDocuments:
            if (!positional.empty()) {
                throw DfeUsageError("o comando novos não recebe argumentos: " + positional.front());
            }
            break;
    }
    if (parsed.command != DfeArguments::Command::certificate && parsed.certificate.empty() &&
        parsed.company.empty()) {
        throw DfeUsageError("falta --certificado A1.pfx (ou --empresa CNPJ)");
    }
    if (parsed.pendingOnly && parsed.fromNsu) {
        throw DfeUsageError("--pendentes só lista: não se combina com --desde-nsu");
    }
    if (parsed.confirmed && parsed.command == DfeArguments::Command::keys && !parsed.ciencia) {
        throw DfeUsageError("--sim só confirma a Ciência da Operação: use-o com --ciencia");
    }
    return parsed;
}

}  // namespace tools
