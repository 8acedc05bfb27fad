#include "views/exchanges/ExchangeManagementRules.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

using namespace vantrell;
namespace Rules = vantrell::ExchangeManagementRules;

namespace {

ExchangeRefreshStatus status(ExchangeRefreshStatus::State state, const char* detail = "")
{
    return {std::move(state), std::nullopt, QString::fromUtf8(detail)};
}

TEST(ExchangeManagementRulesTest, StatusTextByConfigurationAndState)
{
    using State = ExchangeRefreshStatus::State;
    const QString bybit = QStringLiteral("统一账户与合约持仓");
    EXPECT_EQ(Rules::statusText(Exchange::bybit, false, status(State::failed(u"x"_qs))), bybit);
    EXPECT_EQ(Rules::statusText(Exchange::bybit, true, status(State::unconfigured())),
              u"已添加 · "_qs + bybit);
    EXPECT_EQ(Rules::statusText(Exchange::bybit, true, status(State::connected())),
              u"已添加 · "_qs + bybit);
    EXPECT_EQ(Rules::statusText(Exchange::bybit, true, status(State::connecting())),
              QStringLiteral("正在验证连接"));
    EXPECT_EQ(Rules::statusText(Exchange::okx, true, status(State::failed(u"签名错误"_qs))),
              QStringLiteral("已添加 · 签名错误"));
    EXPECT_EQ(Rules::addedPrefix.at(4), QChar(0x00B7));
    EXPECT_EQ(Rules::accountTypesDescription(Exchange::gateio),
              QStringLiteral("现货账户与合约持仓"));
}

TEST(ExchangeManagementRulesTest, TooltipPrefersTheStatusDetail)
{
    using State = ExchangeRefreshStatus::State;
    EXPECT_EQ(Rules::statusTooltip(status(State::connected(), "合约持仓暂不可用"), u"line"_qs),
              QStringLiteral("合约持仓暂不可用"));
    EXPECT_EQ(Rules::statusTooltip(status(State::connected()), u"line"_qs), QStringLiteral("line"));
    EXPECT_EQ(Rules::registerTooltip(Exchange::gateio),
              QStringLiteral("打开 Gate.io 官方注册链接"));
    EXPECT_EQ(Rules::mainAccountButtonText(true), QStringLiteral("管理"));
    EXPECT_EQ(Rules::mainAccountButtonText(false), QStringLiteral("配置"));
}

TEST(ExchangeManagementRulesTest, RegistrationNeedsAPlainHttpsLinkWithAHost)
{
    struct Row {
        const char* url;
        bool offered;
    };
    const Row rows[] = {
        {"https://example.com/join?ref=1", true},
        {"HTTPS://example.com/join", true},
        {"http://example.com/join", false},
        {"https://user@example.com/join", false},
        {"https://user:secret@example.com/", false},
        {"https://:secret@example.com/", false},
        {"https:///path-only", false},
        {"javascript:alert(1)", false},
        {"", false},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(Rules::isRegistrationURL(QUrl(QString::fromUtf8(row.url))), row.offered)
            << row.url;
    }
}

TEST(ExchangeManagementRulesTest, ProposedAccountCountsOnlyThatExchange)
{
    const std::vector<AdditionalExchangeAccount> stored{{u"A"_qs, Exchange::bybit, u"账户 2"_qs},
                                                        {u"B"_qs, Exchange::okx, u"OKX 2"_qs},
                                                        {u"C"_qs, Exchange::bybit, u"套利"_qs}};
    const AdditionalExchangeAccount bybit = Rules::proposedAccount(Exchange::bybit, stored);
    EXPECT_EQ(bybit.alias, QStringLiteral("账户 4"));
    EXPECT_EQ(bybit.exchange, Exchange::bybit);
    EXPECT_TRUE(QRegularExpression(u"^[0-9A-F]{8}(-[0-9A-F]{4}){3}-[0-9A-F]{12}$"_qs)
                    .match(bybit.id)
                    .hasMatch());
    const AdditionalExchangeAccount again = Rules::proposedAccount(Exchange::bybit, stored);
    EXPECT_EQ(again.alias, bybit.alias);
    EXPECT_NE(again.id, bybit.id);
    EXPECT_EQ(Rules::proposedAccount(Exchange::binance, stored).alias, QStringLiteral("账户 2"));

    const auto bybitAccounts = Rules::accountsOf(Exchange::bybit, stored);
    ASSERT_EQ(bybitAccounts.size(), 2u);
    EXPECT_EQ(bybitAccounts[0].id, u"A"_qs);
    EXPECT_EQ(bybitAccounts[1].id, u"C"_qs);
}

}  // namespace
