/*
 * Looks up short interface texts in a fixed table with one row per language and one column per
 * OverlayText value. A request picks the row by language code, with the first row as the fallback,
 * then takes the column by the enum's number and puts the argument in place of a "{0}" marker.
 * When the caller names no language, the selected locale is asked for on each call, so a language
 * change shows at the next request. Callers get strings of their own.
 */
#include "platform/OverlayTexts.h"

#include <array>

#include "engine/localization/LocalizationSystem.h"

namespace Platform {

namespace {

// Must match the number of OverlayText enumerators, because their values index the arrays without
// a bounds check. If this is raised, every row needs its new text too: a row left short still
// compiles, but its last entries are null pointers, from which no std::string may be built.
constexpr std::size_t kTexts = 8;

// Texts are matched by position only, so reordering the enum means reordering every row: ClosesIn
// has the value 4 and therefore takes the fifth text.
struct Language {
    const char* code;
    std::array<const char*, kTexts> texts;  // in the order of OverlayText
};

// English first: the fallback.
const Language kLanguages[] = {
    {"en",
     {"Privacy choices", "We and our partners use data to show ads that fit you and to measure them.",
      "Accept all", "Reject all", "Closes in {0}", "Advert", "Rewarded advert", "A local test advert"}},
    {"de",
     {"Datenschutz-Einstellungen",
      "Wir und unsere Partner nutzen Daten, um dir passende Werbung zu zeigen und sie zu messen.",
      "Alle akzeptieren", "Alle ablehnen", "Schließt in {0}", "Werbung", "Werbung mit Belohnung",
      "Eine lokale Testwerbung"}},
    {"it",
     {"Scelte sulla privacy",
      "Noi e i nostri partner usiamo i dati per mostrarti annunci adatti a te e per misurarli.",
      "Accetta tutto", "Rifiuta tutto", "Si chiude tra {0}", "Annuncio", "Annuncio con premio",
      "Un annuncio di prova locale"}},
    {"ja",
     {"プライバシーの選択",
      "当社とパートナーは、あなたに合った広告を表示し、その効果を測定するためにデータを使用します。",
      "すべて同意", "すべて拒否", "{0}秒後に閉じます", "広告", "リワード広告", "ローカルのテスト広告"}},
    {"ko",
     {"개인정보 선택", "당사와 파트너는 맞춤 광고를 보여 주고 그 효과를 측정하기 위해 데이터를 사용합니다.",
      "모두 동의", "모두 거부", "{0}초 후 닫힘", "광고", "보상형 광고", "로컬 테스트 광고"}},
    {"pt",
     {"Escolhas de privacidade",
      "Nós e nossos parceiros usamos dados para mostrar anúncios adequados a você e para medi-los.",
      "Aceitar tudo", "Rejeitar tudo", "Fecha em {0}", "Anúncio", "Anúncio premiado",
      "Um anúncio de teste local"}},
    {"ru",
     {"Настройки конфиденциальности",
      "Мы и наши партнёры используем данные, чтобы показывать вам подходящую рекламу и измерять её "
      "эффективность.",
      "Принять все", "Отклонить все", "Закроется через {0}", "Реклама", "Реклама с наградой",
      "Локальная тестовая реклама"}},
    {"es",
     {"Opciones de privacidad",
      "Nosotros y nuestros socios usamos datos para mostrarte anuncios adecuados y medirlos.", "Aceptar todo",
      "Rechazar todo", "Se cierra en {0}", "Anuncio", "Anuncio con recompensa",
      "Un anuncio de prueba local"}},
    {"sv",
     {"Integritetsval",
      "Vi och våra partner använder data för att visa annonser som passar dig och för att mäta dem.",
      "Godkänn alla", "Avvisa alla", "Stängs om {0}", "Annons", "Belöningsannons", "En lokal testannons"}},
    {"fr",
     {"Choix de confidentialité",
      "Nos partenaires et nous utilisons des données pour vous montrer des publicités adaptées et les "
      "mesurer.",
      "Tout accepter", "Tout refuser", "Se ferme dans {0}", "Publicité", "Publicité récompensée",
      "Une publicité de test locale"}},
};

// The whole code is compared, with case: "de" finds the German row, while "DE" or "de-AT" falls
// through to the first one. The returned reference points into the constant table and stays valid.
const Language& LanguageFor(std::string_view code) {
    for (const Language& language : kLanguages)
        if (code == language.code) return language;
    return kLanguages[0];
}

}  // namespace

std::string OverlayTextIn(std::string_view languageCode, OverlayText id, std::string_view arg) {
    std::string text = LanguageFor(languageCode).texts[static_cast<std::size_t>(id)];
    // The marker is three characters long, hence the 3, and only its first occurrence is replaced.
    // With "5", "Closes in {0}" becomes "Closes in 5"; an empty argument just removes the marker,
    // and a text without one ignores the argument.
    if (auto at = text.find("{0}"); at != std::string::npos) text.replace(at, 3, arg);
    return text;
}

std::string OverlayTextFor(OverlayText id, std::string_view arg) {
    const Engine::Locale* selected = Engine::LocalizationSystem::SelectedLocale();
    return OverlayTextIn(selected ? std::string_view(selected->code) : std::string_view("en"), id, arg);
}

std::vector<std::string> OverlayTextLanguages() {
    std::vector<std::string> codes;
    // Codes come out in table order, so "en" is first.
    for (const Language& language : kLanguages) codes.emplace_back(language.code);
    return codes;
}

}  // namespace Platform
